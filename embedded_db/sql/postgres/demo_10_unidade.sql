-- Units of measure.
INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES
  ('CX', 'CAIXA'),
  ('G', 'GRAMA'),
  ('KG', 'QUILOGRAMA'),
  ('L', 'LITRO'),
  ('M', 'METRO'),
  ('PC', 'PECA'),
  ('RL', 'ROLO'),
  ('SC', 'SACO'),
  ('TON', 'TONELADA'),
  ('UN', 'UNIDADE');
