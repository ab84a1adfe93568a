-- Session tables on the server (the embedded file's session_00_talvo.sql): the
-- driver runs this on every connection, outside any transaction. They are
-- temporary tables of the connection, named pg_temp.<schema>__<table>, so each
-- session sees only its own rows and nothing of a session outlives it; their
-- rows are kept across commits and roll back with the transaction, as Oracle's
-- global temporary tables do. The column comments are the Oracle types. The
-- session may set a role (SET ROLE TALVO_USER) after it made them, so every
-- role may use them: no other session can reach a temporary table anyway.

-- Session variables; the host leaves the connection parameters for the libraries
-- here (rows whose NAME begins with "*BDE*").
CREATE TEMP TABLE IF NOT EXISTS TALVO__TALVO_SESSION (
  NAME                          TEXT           NOT NULL,
  C_VALUE                       TEXT,
  N_VALUE                       NUMERIC,
  D_VALUE                       TIMESTAMP(0)
) ON COMMIT PRESERVE ROWS;
COMMENT ON COLUMN pg_temp.TALVO__TALVO_SESSION.NAME IS 'VARCHAR2(100)';
COMMENT ON COLUMN pg_temp.TALVO__TALVO_SESSION.C_VALUE IS 'VARCHAR2(4000)';
COMMENT ON COLUMN pg_temp.TALVO__TALVO_SESSION.N_VALUE IS 'NUMBER';
COMMENT ON COLUMN pg_temp.TALVO__TALVO_SESSION.D_VALUE IS 'DATE';

-- Accounting inconsistencies of the session's failed online accounting, written
-- by TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia.
CREATE TEMP TABLE IF NOT EXISTS TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA                NUMERIC,
  DATA                          TIMESTAMP(0),
  CHAVE                         NUMERIC,
  ESPECIE                       TEXT,
  DOCUMENTO                     TEXT,
  DESCRICAO_ERRO                TEXT
) ON COMMIT PRESERVE ROWS;
COMMENT ON COLUMN pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO.CODIGO_EMPRESA IS 'NUMBER(5)';
COMMENT ON COLUMN pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO.DATA IS 'DATE';
COMMENT ON COLUMN pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO.CHAVE IS 'NUMBER(15)';
COMMENT ON COLUMN pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO.ESPECIE IS 'VARCHAR2(10)';
COMMENT ON COLUMN pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO.DOCUMENTO IS 'VARCHAR2(30)';
COMMENT ON COLUMN pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO.DESCRICAO_ERRO IS 'VARCHAR2(4000)';

GRANT ALL ON pg_temp.TALVO__TALVO_SESSION, pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO TO PUBLIC;
