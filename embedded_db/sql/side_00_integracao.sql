-- TALVO database, side file (attached as "side").
--
-- The webhook client writes these tables through a connection of its own while a
-- save may hold the main file's write transaction; they live in a file of their
-- own so that the client never waits for that transaction.

CREATE TABLE side.TALVO__QUIRMAK_SCHEMA_SIDE (
  VERSAO                        NUMBER(10)     NOT NULL
);

-- Integration APIs (address and basic-authentication credentials).
CREATE TABLE side.TALVO_MAT__INTEGRACAO_API (
  ID_INTEGRACAO_API             NUMBER(10)     NOT NULL PRIMARY KEY,
  NOME                          VARCHAR2(60)   NOT NULL,
  URL                           VARCHAR2(255),
  USUARIO                       VARCHAR2(60),
  SENHA                         VARCHAR2(60)
);

-- Resources of an API; STORED_PROCEDURE is the resource's service path.
CREATE TABLE side.TALVO_MAT__INTEGRACAO_RECURSO (
  ID_INTEGRACAO_RECURSO         NUMBER(10)     NOT NULL PRIMARY KEY,
  ID_INTEGRACAO_API             NUMBER(10)     NOT NULL REFERENCES TALVO_MAT__INTEGRACAO_API (ID_INTEGRACAO_API),
  NOME_RECURSO                  VARCHAR2(60)   NOT NULL,
  STORED_PROCEDURE              VARCHAR2(255),
  FREQUENCIA                    NUMBER(10),
  ID_JOB                        NUMBER(10),
  PONTEIRO_INTEGRACAO           DATE,
  ULTIMA_MENSAGEM               VARCHAR2(4000),
  RESOLVE_AUTOMATICO            NUMBER(1)
);

-- One row per call sent to an API (ids from TALVO_MAT.SQ_INTEGRACAO_LOG).
-- RESOLVE_INTEGRACAO: 1 still to be resolved, 0 resolved (ID_RESOLVE_INTEGRACAO
-- names the row that resolved it).
CREATE TABLE side.TALVO_MAT__INTEGRACAO_LOG (
  ID_INTEGRACAO_LOG             NUMBER(15)     NOT NULL PRIMARY KEY,
  ID_INTEGRACAO_RECURSO         NUMBER(10)     NOT NULL,
  TIMESTAMP_LOG                 DATE,
  IDENTIFICADOR                 VARCHAR2(30),
  CHAVE                         VARCHAR2(100),
  SITUACAO                      VARCHAR2(100),
  JSON_ENVIO                    CLOB,
  JSON_RETORNO                  CLOB,
  MENSAGEM_RETORNO              CLOB,
  RESOLVE_INTEGRACAO            NUMBER(1),
  ID_RESOLVE_INTEGRACAO         NUMBER(15)
);
CREATE INDEX side.IX_INTEGRACAO_LOG_RECURSO
  ON TALVO_MAT__INTEGRACAO_LOG (ID_INTEGRACAO_RECURSO, CHAVE, RESOLVE_INTEGRACAO);
