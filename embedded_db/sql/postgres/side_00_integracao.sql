-- TALVO database on the server: the tables that the embedded database keeps in
-- its side file (side_00_integracao.sql). On the server they are ordinary
-- tables: the webhook client writes them through its own second connection,
-- which commits apart from the save that holds the main connection's
-- transaction; a server transaction locks only the rows it writes, so the two
-- do not wait for each other. The side file's version row is kept as well
-- (QUIRMAK_SCHEMA_SIDE), so that both databases carry the same objects.

CREATE TABLE TALVO.QUIRMAK_SCHEMA_SIDE (
  VERSAO                        NUMERIC        NOT NULL
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO.QUIRMAK_SCHEMA_SIDE', '
  VERSAO                        NUMBER(10)
');

-- Integration APIs (address and basic-authentication credentials).
CREATE TABLE TALVO_MAT.INTEGRACAO_API (
  ID_INTEGRACAO_API             NUMERIC        NOT NULL,
  NOME                          TEXT           NOT NULL,
  URL                           TEXT,
  USUARIO                       TEXT,
  SENHA                         TEXT,
  CONSTRAINT PK_INTEGRACAO_API PRIMARY KEY (ID_INTEGRACAO_API)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.INTEGRACAO_API', '
  ID_INTEGRACAO_API             NUMBER(10)
  NOME                          VARCHAR2(60)
  URL                           VARCHAR2(255)
  USUARIO                       VARCHAR2(60)
  SENHA                         VARCHAR2(60)
');

-- Resources of an API; STORED_PROCEDURE is the resource's service path.
CREATE TABLE TALVO_MAT.INTEGRACAO_RECURSO (
  ID_INTEGRACAO_RECURSO         NUMERIC        NOT NULL,
  ID_INTEGRACAO_API             NUMERIC        NOT NULL,
  NOME_RECURSO                  TEXT           NOT NULL,
  STORED_PROCEDURE              TEXT,
  FREQUENCIA                    NUMERIC,
  ID_JOB                        NUMERIC,
  PONTEIRO_INTEGRACAO           TIMESTAMP(0),
  ULTIMA_MENSAGEM               TEXT,
  RESOLVE_AUTOMATICO            NUMERIC,
  CONSTRAINT PK_INTEGRACAO_RECURSO PRIMARY KEY (ID_INTEGRACAO_RECURSO),
  CONSTRAINT FK_INTEGRACAO_RECURSO_INTEGRACAO_API FOREIGN KEY (ID_INTEGRACAO_API) REFERENCES TALVO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.INTEGRACAO_RECURSO', '
  ID_INTEGRACAO_RECURSO         NUMBER(10)
  ID_INTEGRACAO_API             NUMBER(10)
  NOME_RECURSO                  VARCHAR2(60)
  STORED_PROCEDURE              VARCHAR2(255)
  FREQUENCIA                    NUMBER(10)
  ID_JOB                        NUMBER(10)
  PONTEIRO_INTEGRACAO           DATE
  ULTIMA_MENSAGEM               VARCHAR2(4000)
  RESOLVE_AUTOMATICO            NUMBER(1)
');

-- One row per call sent to an API (ids from TALVO_MAT.SQ_INTEGRACAO_LOG).
-- RESOLVE_INTEGRACAO: 1 still to be resolved, 0 resolved (ID_RESOLVE_INTEGRACAO
-- names the row that resolved it).
CREATE TABLE TALVO_MAT.INTEGRACAO_LOG (
  ID_INTEGRACAO_LOG             NUMERIC        NOT NULL,
  ID_INTEGRACAO_RECURSO         NUMERIC        NOT NULL,
  TIMESTAMP_LOG                 TIMESTAMP(0),
  IDENTIFICADOR                 TEXT,
  CHAVE                         TEXT,
  SITUACAO                      TEXT,
  JSON_ENVIO                    TEXT,
  JSON_RETORNO                  TEXT,
  MENSAGEM_RETORNO              TEXT,
  RESOLVE_INTEGRACAO            NUMERIC,
  ID_RESOLVE_INTEGRACAO         NUMERIC,
  CONSTRAINT PK_INTEGRACAO_LOG PRIMARY KEY (ID_INTEGRACAO_LOG)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.INTEGRACAO_LOG', '
  ID_INTEGRACAO_LOG             NUMBER(15)
  ID_INTEGRACAO_RECURSO         NUMBER(10)
  TIMESTAMP_LOG                 DATE
  IDENTIFICADOR                 VARCHAR2(30)
  CHAVE                         VARCHAR2(100)
  SITUACAO                      VARCHAR2(100)
  JSON_ENVIO                    CLOB
  JSON_RETORNO                  CLOB
  MENSAGEM_RETORNO              CLOB
  RESOLVE_INTEGRACAO            NUMBER(1)
  ID_RESOLVE_INTEGRACAO         NUMBER(15)
');
CREATE INDEX IX_INTEGRACAO_LOG_RECURSO ON TALVO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_RECURSO, CHAVE, RESOLVE_INTEGRACAO);
