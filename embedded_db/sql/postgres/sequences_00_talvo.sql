-- Sequences of the TALVO schemas (on the server, created in the
-- transaction of the step that brings them; they never roll back afterwards).
CREATE SEQUENCE TALVO_MAT.SQ_INTEGRACAO_LOG START WITH 1 INCREMENT BY 1;
