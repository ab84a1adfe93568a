-- TALVO database, main file.
--
-- Oracle schema-qualified names live here as SCHEMA__TABLE (TALVO_FIS.EMPRESA is
-- the table TALVO_FIS__EMPRESA); the statement translator maps one onto the other.
-- Column types are written as on the server (VARCHAR2, NUMBER, DATE, CLOB, BLOB)
-- so that the dataset layer sees the declared types. DATE columns hold day counts
-- since 1899-12-30 with the time of day as fraction.

-- Schema version of this file; the program refuses a file of another version.
CREATE TABLE TALVO__QUIRMAK_SCHEMA (
  VERSAO                        NUMBER(10)     NOT NULL,
  CRIADO_EM                     DATE
);

-- System configuration: one row of switches.
CREATE TABLE TALVO__CONFIG_TALVO (
  ATIVA_CAD_PRODUTO_SUPRIMENTO  NUMBER(1),
  FAIXA_NUMERICA_ATIVAR         NUMBER(1),
  FAIXA_NUMERICA_SUPRIMENTO_INI NUMBER(10),
  FAIXA_NUMERICA_SUPRIMENTO_FIM NUMBER(10),
  FAIXA_NUMERICA_SERVICO_INI    NUMBER(10),
  FAIXA_NUMERICA_SERVICO_FIM    NUMBER(10),
  OBRIGATORIO_NCM               VARCHAR2(1),
  UTILIZA_REPLICACAO_DADOS      NUMBER(1),
  PLANO_CONTAS_UNIFICADO        NUMBER(1),
  UTILIZA_GRUPO_CONTAS          NUMBER(1),
  UTILIZA_BAIXA_SOLICIT_COMPRA  NUMBER(1),
  UTILIZA_LEAD_TIME             NUMBER(1)
);

-- Companies of the group. LOGOTIPO holds the company's logo as an image file.
CREATE TABLE TALVO_FIS__EMPRESA (
  CODIGO_EMPRESA                NUMBER(5)      NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL                  VARCHAR2(60)   NOT NULL,
  NOME_FANTASIA                 VARCHAR2(60),
  CNPJ                          VARCHAR2(18),
  INSCRICAO_ESTADUAL            VARCHAR2(20),
  ENDERECO                      VARCHAR2(60),
  NUMERO                        VARCHAR2(10),
  BAIRRO                        VARCHAR2(40),
  CIDADE                        VARCHAR2(40),
  UF                            VARCHAR2(2),
  CEP                           VARCHAR2(9),
  TELEFONE                      VARCHAR2(20),
  CODIGO_EMPRESA_MATRIZ         NUMBER(5),
  ATIVO                         NUMBER(1)      DEFAULT 1 NOT NULL,
  LOGOTIPO                      BLOB
);

-- Database users known to the system and the companies each may work in
-- (talvo.permissao_empresa).
CREATE TABLE TALVO__USUARIO (
  USUARIO                       VARCHAR2(30)   NOT NULL PRIMARY KEY,
  NOME                          VARCHAR2(60),
  ATIVO                         NUMBER(1)      DEFAULT 1 NOT NULL
);

CREATE TABLE TALVO__USUARIO_EMPRESA (
  USUARIO                       VARCHAR2(30)   NOT NULL REFERENCES TALVO__USUARIO (USUARIO),
  CODIGO_EMPRESA                NUMBER(5)      NOT NULL REFERENCES TALVO_FIS__EMPRESA (CODIGO_EMPRESA),
  PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- Rights of a user on a screen (CODIGO_PROGRAMA, the number that the screens'
-- statements carry in their /*PRG# n*/ tag). The row of program 0 applies to every
-- screen without a row of its own. 1 denies; 0 or null allows.
CREATE TABLE TALVO__DIREITO_USUARIO (
  USUARIO                       VARCHAR2(30)   NOT NULL,
  CODIGO_PROGRAMA               NUMBER(10)     DEFAULT 0 NOT NULL,
  NO_INSERT                     NUMBER(1),
  NO_UPDATE                     NUMBER(1),
  NO_DELETE                     NUMBER(1),
  PRIMARY KEY (USUARIO, CODIGO_PROGRAMA)
);

-- Friendly texts of server errors (talvo.pkg_erro.mensagem_erro): the first row,
-- in ID order, whose TEXTO_PROCURADO occurs in the error text (letter case of a-z
-- ignored) gives the text shown to the user.
CREATE TABLE TALVO__MENSAGEM_ERRO (
  ID_MENSAGEM_ERRO              NUMBER(10)     NOT NULL PRIMARY KEY,
  TEXTO_PROCURADO               VARCHAR2(200)  NOT NULL,
  MENSAGEM                      VARCHAR2(2000) NOT NULL
);

-- Export (label) layouts.
CREATE TABLE TALVO_VEN__LAYOUT_EXP (
  ID_LAYOUT_EXP                 NUMBER(10)     NOT NULL PRIMARY KEY,
  DESCRICAO                     VARCHAR2(60)   NOT NULL,
  ATIVO                         NUMBER(1)      DEFAULT 1 NOT NULL
);
