-- Schema step 9: the note numbers a company issues.
--
-- The last note number issued per company, shared by outgoing notes and the
-- incoming invoices that a company prints on its own numbered forms, and the
-- material of each invoice item, whose stock-ledger rows receive the number.
-- Needs step 8.

CREATE TABLE TALVO_MAT.NOTA_SAIDA_SEQUENCIA (
  CODIGO_EMPRESA                NUMERIC        NOT NULL,
  SEQUENCIA_NOTA                NUMERIC
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.NOTA_SAIDA_SEQUENCIA', '
  CODIGO_EMPRESA                NUMBER(5)
  SEQUENCIA_NOTA                NUMBER(10)
');
CREATE INDEX NOTA_SAIDA_SEQUENCIA_EMPRESA ON TALVO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA);

ALTER TABLE TALVO_MAT.ITEM_ENTRADA ADD COLUMN SEQUENCIAL_MATERIAL NUMERIC;
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_MAT.ITEM_ENTRADA', 'SEQUENCIAL_MATERIAL NUMBER(10)');
