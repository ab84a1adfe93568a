-- Schema step 7: incoming invoices (notas de entrada) for the printed layouts.
--
-- The invoice with its items and payables, the parties it names (the entity
-- behind a supplier or a client, a rural property and its city by postal
-- code), the carrier, the invoice category and the nature of the operation.
-- Other steps (5 and 6) may come from other work; this one needs only step 4.

-- ------------------------------------------------------------------ parties

-- A person (F, by CPF) or a firm (J, by CNPJ) that the system deals with; a
-- foreign party has no CPF or CNPJ.
CREATE TABLE TALVO_VEN__ENTIDADE (
  ID_ENTIDADE                   NUMBER(10)     NOT NULL PRIMARY KEY,
  CODIGO_ENTIDADE               NUMBER(8)      NOT NULL UNIQUE,
  NOME                          VARCHAR2(60)   NOT NULL,
  TIPO_ENTIDADE                 VARCHAR2(1)    NOT NULL CHECK (TIPO_ENTIDADE IN ('F', 'J')),
  CPF_CNPJ                      VARCHAR2(18),
  RG_INSCRICAO                  VARCHAR2(20),
  ENDERECO                      VARCHAR2(60),
  NUMERO                        VARCHAR2(10),
  BAIRRO                        VARCHAR2(40),
  CIDADE                        VARCHAR2(40),
  CEP                           VARCHAR2(9),
  FONE                          VARCHAR2(20),
  UF                            VARCHAR2(2),
  REGIME_ESPECIAL               VARCHAR2(1)    DEFAULT 'N'
);

-- The supplier's entity (suppliers of step 4 have none until it is set).
ALTER TABLE TALVO_MAT__FORNECEDOR ADD COLUMN ID_ENTIDADE NUMBER(10) REFERENCES TALVO_VEN__ENTIDADE (ID_ENTIDADE);

CREATE TABLE TALVO_FIN__CLIENTE (
  CODIGO_CLIENTE                NUMBER(10)     NOT NULL PRIMARY KEY,
  ID_ENTIDADE                   NUMBER(10)     NOT NULL REFERENCES TALVO_VEN__ENTIDADE (ID_ENTIDADE)
);

CREATE TABLE TALVO_FIN__CIDADE (
  ID_CIDADE                     NUMBER(10)     NOT NULL PRIMARY KEY,
  DESCRICAO                     VARCHAR2(40)   NOT NULL,
  UF                            VARCHAR2(2)    NOT NULL
);

CREATE TABLE TALVO_FIN__CEP (
  CEP                           VARCHAR2(9)    NOT NULL PRIMARY KEY,
  CODIGO_CIDADE                 NUMBER(10)     NOT NULL REFERENCES TALVO_FIN__CIDADE (ID_CIDADE)
);

-- A producer's rural property: its registration and address replace the
-- entity's on the invoices that name it.
CREATE TABLE TALVO_PEC__PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL          NUMBER(10)     NOT NULL PRIMARY KEY,
  DESCRICAO                     VARCHAR2(60)   NOT NULL,
  INSCRICAO_PRODUTOR            VARCHAR2(20),
  BAIRRO                        VARCHAR2(40),
  CEP                           VARCHAR2(9)
);

CREATE TABLE TALVO_VEN__TRANSPORTADORA (
  SEQUENCIAL_TRANSPORTADORA     NUMBER(10)     NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL                  VARCHAR2(60)   NOT NULL,
  CGC                           VARCHAR2(18),
  INSCRICAO_ESTADUAL            VARCHAR2(20),
  ENDERECO                      VARCHAR2(60),
  NUMERO                        VARCHAR2(10),
  BAIRRO                        VARCHAR2(40),
  CIDADE                        VARCHAR2(40),
  UF                            VARCHAR2(2),
  PLACA_VEICULO                 VARCHAR2(8)
);

-- ------------------------------------------------------------------ invoices

CREATE TABLE TALVO_MAT__CATEGORIA_NOTA_ENTRADA (
  SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10)     NOT NULL PRIMARY KEY,
  DESCRICAO                     VARCHAR2(60)   NOT NULL,
  FRETE                         VARCHAR2(1)    DEFAULT 'N'
);

CREATE TABLE TALVO_MAT__NATUREZA_OPERACAO (
  CODIGO_NATUREZA_OPERACAO      VARCHAR2(6)    NOT NULL PRIMARY KEY,
  NOME                          VARCHAR2(80)   NOT NULL
);

-- USO_INTERNO is 'I' once the invoice was printed for internal use.
CREATE TABLE TALVO_MAT__NOTA_ENTRADA (
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(15)     NOT NULL PRIMARY KEY,
  NOTA_ENTRADA                  NUMBER(10),
  CODIGO_FORNECEDOR             NUMBER(10)     REFERENCES TALVO_MAT__FORNECEDOR (CODIGO_FORNECEDOR),
  CODIGO_CLIENTE                NUMBER(10)     REFERENCES TALVO_FIN__CLIENTE (CODIGO_CLIENTE),
  CODIGO_EMPRESA                NUMBER(5)      NOT NULL,
  ESPECIE                       VARCHAR2(5),
  SERIE                         VARCHAR2(3),
  DATA_EMISSAO                  DATE,
  DATA_ENTRADA                  DATE,
  TOTAL_PRODUTOS                NUMBER(15,2)   DEFAULT 0,
  VALOR_TOTAL                   NUMBER(15,2)   DEFAULT 0,
  FRETE                         NUMBER(15,2)   DEFAULT 0,
  OBSERVACOES                   VARCHAR2(2000),
  DESCONTOS                     NUMBER(15,2)   DEFAULT 0,
  DESPESAS_ACESSORIAS           NUMBER(15,2)   DEFAULT 0,
  USO_INTERNO                   VARCHAR2(1),
  ID_PROPRIEDADE_RURAL          NUMBER(10)     REFERENCES TALVO_PEC__PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL),
  SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10)     REFERENCES TALVO_MAT__CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA),
  SEQUENCIAL_TRANSPORTADORA     NUMBER(10)     REFERENCES TALVO_VEN__TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA),
  PLACA_VEICULO                 VARCHAR2(8),
  ESPECIE_VOLUMES               VARCHAR2(20),
  PESO_BRUTO                    NUMBER(15,3),
  PESO_LIQUIDO                  NUMBER(15,3),
  CODIGO_NATUREZA_OPERACAO      VARCHAR2(6)    REFERENCES TALVO_MAT__NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO)
);

-- ICMS is the item's ICMS rate in percent; VALOR_IPI its IPI amount.
CREATE TABLE TALVO_MAT__ITEM_ENTRADA (
  SEQUENCIAL_ITEM_ENTRADA       NUMBER(15)     NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(15)     NOT NULL REFERENCES TALVO_MAT__NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) ON DELETE CASCADE,
  CODIGO_MATERIAL               NUMBER(10)     NOT NULL REFERENCES TALVO_MAT__MATERIAL (CODIGO_MATERIAL),
  QUANTIDADE_UND                NUMBER(15,4)   DEFAULT 0,
  UNIDADE_ENTRADA               VARCHAR2(6),
  VALOR_UNITARIO_ITEM           NUMBER(15,4)   DEFAULT 0,
  VALOR_TOTAL                   NUMBER(15,2)   DEFAULT 0,
  DETALHES                      VARCHAR2(200),
  CODIGO_SITUACAO_TRIBUTARIA    VARCHAR2(3),
  ICMS                          NUMBER(5,2)    DEFAULT 0,
  VALOR_IPI                     NUMBER(15,2)   DEFAULT 0
);
CREATE INDEX TALVO_MAT__ITEM_ENTRADA_NOTA ON TALVO_MAT__ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA);

CREATE TABLE TALVO_FIN__ESPECIE_TITULO (
  SEQUENCIAL_ESPECIE_TITULO     NUMBER(10)     NOT NULL PRIMARY KEY,
  CODIGO_ESPECIE                VARCHAR2(3)    NOT NULL UNIQUE,
  DESCRICAO                     VARCHAR2(40)   NOT NULL
);

-- Payables of an invoice; the printed ones are those of species 'TIT'.
CREATE TABLE TALVO_FIN__TITULO_PAGAR (
  SEQUENCIAL_TITULO_PAGAR       NUMBER(15)     NOT NULL PRIMARY KEY,
  NUMERO_TITULO                 VARCHAR2(20)   NOT NULL,
  DATA_VENCIMENTO               DATE           NOT NULL,
  VALOR                         NUMBER(15,2)   NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(15)     REFERENCES TALVO_MAT__NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA),
  SEQUENCIAL_ESPECIE_TITULO     NUMBER(10)     NOT NULL REFERENCES TALVO_FIN__ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO)
);
CREATE INDEX TALVO_FIN__TITULO_PAGAR_NOTA ON TALVO_FIN__TITULO_PAGAR (SEQUENCIAL_NOTA_ENTRADA);
