-- Sequences of the TALVO schemas (Oracle statements, one per ";").
CREATE SEQUENCE TALVO_MAT.SQ_INTEGRACAO_LOG START WITH 1 INCREMENT BY 1;
