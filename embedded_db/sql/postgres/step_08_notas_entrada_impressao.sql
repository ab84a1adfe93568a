-- Schema step 8: what the remaining incoming-invoice forms read.
--
-- The taxes worked out for an invoice, the invoice's origin and the sales
-- parameters of a company (species, series and whether its note numbers
-- follow them). Needs step 7.

-- An invoice of origin 'D' comes from a return and never counts for the next note number.
ALTER TABLE TALVO_MAT.NOTA_ENTRADA ADD COLUMN ORIGEM TEXT DEFAULT 'N';
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.NOTA_ENTRADA', 'ORIGEM VARCHAR2(1)');

-- The sales parameters of a company.
CREATE TABLE TALVO_VEN.PARAMETROS (
  CODIGO_EMPRESA                NUMERIC        NOT NULL,
  ESPECIE                       TEXT,
  SERIE                         TEXT,
  CONTROLA_NUMERACAO_NOTA       NUMERIC        DEFAULT 0,
  IMPRIME_TIPO_NOTA             NUMERIC        DEFAULT 0,
  CONSTRAINT PK_PARAMETROS PRIMARY KEY (CODIGO_EMPRESA)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_VEN.PARAMETROS', '
  CODIGO_EMPRESA                NUMBER(5)
  ESPECIE                       VARCHAR2(5)
  SERIE                         VARCHAR2(3)
  CONTROLA_NUMERACAO_NOTA       NUMBER(1)
  IMPRIME_TIPO_NOTA             NUMBER(1)
');

-- One row per tax of an invoice; the Zolmarda form prints the service tax
-- (ISS, tax type 11) credited on the invoice.
CREATE TABLE TALVO_MAT.TRIBUTACAO_ENTRADA (
  SEQUENCIAL_TRIBUTACAO_ENTRADA NUMERIC        NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA       NUMERIC        NOT NULL,
  CODIGO_TIPO_IMPOSTO           NUMERIC        NOT NULL,
  BASE_CALCULO                  NUMERIC        DEFAULT 0,
  ALIQUOTA                      NUMERIC        DEFAULT 0,
  IMPOSTO_CREDITADO             NUMERIC        DEFAULT 0,
  CONSTRAINT PK_TRIBUTACAO_ENTRADA PRIMARY KEY (SEQUENCIAL_TRIBUTACAO_ENTRADA),
  CONSTRAINT FK_TRIBUTACAO_ENTRADA_NOTA_ENTRADA FOREIGN KEY (SEQUENCIAL_NOTA_ENTRADA) REFERENCES TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) ON DELETE CASCADE
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.TRIBUTACAO_ENTRADA', '
  SEQUENCIAL_TRIBUTACAO_ENTRADA NUMBER(15)
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(15)
  CODIGO_TIPO_IMPOSTO           NUMBER(4)
  BASE_CALCULO                  NUMBER(15,2)
  ALIQUOTA                      NUMBER(7,4)
  IMPOSTO_CREDITADO             NUMBER(15,2)
');
CREATE INDEX TRIBUTACAO_ENTRADA_NOTA ON TALVO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA);

-- The unit value as the item was typed (VALOR_UNITARIO_ITEM is the one worked
-- out for the invoice); the Vintora form prints this one.
ALTER TABLE TALVO_MAT.ITEM_ENTRADA ADD COLUMN VALOR_UNITARIO NUMERIC DEFAULT 0;
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.ITEM_ENTRADA', 'VALOR_UNITARIO NUMBER(15,4)');
