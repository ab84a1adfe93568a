-- Sequence of the purchase requests; it starts above the demo data's numbers.
CREATE SEQUENCE TALVO_MAT.SQ_SOLICITACAO_COMPRA START WITH 100 INCREMENT BY 1;
