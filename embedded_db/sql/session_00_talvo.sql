-- Session tables: created on every connection as temporary tables, so each
-- session (connection) sees only its own rows, as with the server's session
-- tables, and nothing of a session outlives it.

-- Session variables; the host leaves the connection parameters for the libraries
-- here (rows whose NAME begins with "*BDE*").
CREATE TEMP TABLE IF NOT EXISTS TALVO__TALVO_SESSION (
  NAME                          VARCHAR2(100)  NOT NULL,
  C_VALUE                       VARCHAR2(4000),
  N_VALUE                       NUMBER,
  D_VALUE                       DATE
);

-- Accounting inconsistencies of the session's failed online accounting, written
-- by TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia.
CREATE TEMP TABLE IF NOT EXISTS TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA                NUMBER(5),
  DATA                          DATE,
  CHAVE                         NUMBER(15),
  ESPECIE                       VARCHAR2(10),
  DOCUMENTO                     VARCHAR2(30),
  DESCRICAO_ERRO                VARCHAR2(4000)
);

-- Oracle's DUAL (a temporary table that the driver gives every connection)
-- keeps its single row: statements such as "UPDATE DUAL SET DUMMY = DUMMY" use it.
CREATE TEMP TRIGGER IF NOT EXISTS DUAL_SO_UMA_LINHA_INS BEFORE INSERT ON DUAL
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: privilégios insuficientes (DUAL tem uma só linha)');
END;
CREATE TEMP TRIGGER IF NOT EXISTS DUAL_SO_UMA_LINHA_DEL BEFORE DELETE ON DUAL
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: privilégios insuficientes (DUAL tem uma só linha)');
END;
