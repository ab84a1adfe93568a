-- Schema step 14: what the forms that a company numbers itself read and write.
--
-- The CNPJ of a rural property run by a firm, the item's IPI rate, and the
-- invoice whose entry made a stock movement, so that numbering an invoice
-- writes its note number on that invoice's movements and no other's.
-- Needs step 9.

ALTER TABLE TALVO_PEC__PROPRIEDADE_RURAL ADD COLUMN CNPJ VARCHAR2(18);

-- IPI rate of the item in percent (VALOR_IPI is its amount).
ALTER TABLE TALVO_MAT__ITEM_ENTRADA ADD COLUMN IPI NUMBER(5,2) DEFAULT 0;

ALTER TABLE TALVO_MAT__CONTA_CORRENTE_ESTOQUE ADD COLUMN SEQUENCIAL_NOTA_ENTRADA NUMBER(15);
CREATE INDEX TALVO_MAT__CONTA_CORRENTE_ESTOQUE_NOTA ON TALVO_MAT__CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_NOTA_ENTRADA);
