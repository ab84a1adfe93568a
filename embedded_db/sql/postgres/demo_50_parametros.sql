-- Sales parameters of the demo's head office: notes numbered by species NF, not by the parameters.
INSERT INTO TALVO_VEN.PARAMETROS (CODIGO_EMPRESA, ESPECIE, SERIE, CONTROLA_NUMERACAO_NOTA, IMPRIME_TIPO_NOTA) VALUES (1, 'NF', '1', 0, 0);

-- The demo items' typed unit value is the invoice's.
UPDATE TALVO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = VALOR_UNITARIO_ITEM;
