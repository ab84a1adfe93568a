-- Schema step 8: what the remaining incoming-invoice forms read.
--
-- The taxes worked out for an invoice, the invoice's origin and the sales
-- parameters of a company (species, series and whether its note numbers
-- follow them). Needs step 7.

-- An invoice of origin 'D' comes from a return and never counts for the next note number.
ALTER TABLE TALVO_MAT__NOTA_ENTRADA ADD COLUMN ORIGEM VARCHAR2(1) DEFAULT 'N';

-- The sales parameters of a company.
CREATE TABLE TALVO_VEN__PARAMETROS (
  CODIGO_EMPRESA                NUMBER(5)      NOT NULL PRIMARY KEY,
  ESPECIE                       VARCHAR2(5),
  SERIE                         VARCHAR2(3),
  CONTROLA_NUMERACAO_NOTA       NUMBER(1)      DEFAULT 0,
  IMPRIME_TIPO_NOTA             NUMBER(1)      DEFAULT 0
);

-- One row per tax of an invoice; the Zolmarda form prints the service tax
-- (ISS, tax type 11) credited on the invoice.
CREATE TABLE TALVO_MAT__TRIBUTACAO_ENTRADA (
  SEQUENCIAL_TRIBUTACAO_ENTRADA NUMBER(15)     NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(15)     NOT NULL REFERENCES TALVO_MAT__NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) ON DELETE CASCADE,
  CODIGO_TIPO_IMPOSTO           NUMBER(4)      NOT NULL,
  BASE_CALCULO                  NUMBER(15,2)   DEFAULT 0,
  ALIQUOTA                      NUMBER(7,4)    DEFAULT 0,
  IMPOSTO_CREDITADO             NUMBER(15,2)   DEFAULT 0
);
CREATE INDEX TALVO_MAT__TRIBUTACAO_ENTRADA_NOTA ON TALVO_MAT__TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA);

-- The unit value as the item was typed (VALOR_UNITARIO_ITEM is the one worked
-- out for the invoice); the Vintora form prints this one.
ALTER TABLE TALVO_MAT__ITEM_ENTRADA ADD COLUMN VALOR_UNITARIO NUMBER(15,4) DEFAULT 0;
