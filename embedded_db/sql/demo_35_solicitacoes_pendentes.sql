-- Demo data of the pending requests and the request reports: requests of the
-- rolling bearing (1003, average cost 38,50 from its one receipt, two stock
-- rows) in every state a pending list or a report tells apart, a purchase
-- order that covers one request's purchase process, and the employee 0 that
-- stands for a request without a requester. All in warehouse 2 of company 1
-- but 2026/19, in the branch.
--
--  request    qty  requester  date        state
--  2026/11      5  JOAO       24/11/2026  open
--  2026/12      8  JOAO       29/11/2026  written off 04/12/2026
--  2026/13      3  MARIA      02/12/2026  written off 24/12/2026
--  2026/14     12  MARIA      14/11/2026  purchase process 2026/7, an existing purchase order
--  2026/15      6  JOAO       19/11/2026  purchase process 2026/8, no such order; waits for approval
--  2026/16     50  MARIA      20/11/2026  not approved
--  2026/17     70  MARIA      21/11/2026  already a purchase item
--  2026/18      9  JOAO       24/12/2026  open
--  2026/19      4  JOAO       26/11/2026  open, in the branch (company 5, warehouse 4)
--  2026/20      2  (none, 0)  25/11/2026  open

INSERT INTO TALVO_RH__FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, CODIGO_OBJETO_CUSTO, ALTERAR_EMPENHO_SOLICIT_COMPRA) VALUES
  (0, 'SOLICITANTE NAO INFORMADO', NULL, NULL, 0);

UPDATE TALVO_MAT__ORDEM_COMPRA SET ANO_ORDEM_COMPRA = 2026;
INSERT INTO TALVO_MAT__ORDEM_COMPRA (NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, CODIGO_EMPRESA, DATA, SITUACAO) VALUES
  (7, 2026, 1, 46342, 'A');

INSERT INTO TALVO_MAT__SOLICITACAO_COMPRA (
  ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, CODIGO_OBJETO_CUSTO_ORCAMENTO,
  ANO_PROCESSO_COMPRA, NUMERO_PROCESSO, PREVISAO_ENTREGA, DATA, CODIGO_EMPRESA, OBSERVACAO, CODIGO_UNIDADE_MEDIDA,
  CODIGO_FUNCIONARIO, CODIGO_MATERIAL, QUANTIDADE, APROVADO, MARCA, TIPO, FORMA, PRIORIDADE, USO_INTERNO,
  CODIGO_ALMOXARIFADO, SEQUENCIAL_ORDEM_SERVICO, DATA_BAIXA, ID_ITEM_COMPRA) VALUES
  (2026, 11, 1132, 20, 20, NULL, NULL, 46365, 46350.4, 1, 'REPOSICAO DOS ROLAMENTOS DA SERRA', 'PC',
   1, 1003, 5, 'S', NULL, 1, 1, 0, NULL, 2, NULL, NULL, NULL),
  (2026, 12, 1132, 20, 20, NULL, NULL, 46370, 46355.4, 1, NULL, 'PC',
   1, 1003, 8, 'S', NULL, 1, 1, 0, NULL, 2, NULL, 46360.5, NULL),
  (2026, 13, 1132, 20, 20, NULL, NULL, 46372, 46358.4, 1, NULL, 'PC',
   2, 1003, 3, 'S', NULL, 1, 1, 0, NULL, 2, NULL, 46380.5, NULL),
  (2026, 14, 1132, 20, 20, 2026, 7, 46350, 46340.4, 1, NULL, 'PC',
   2, 1003, 12, 'S', NULL, 1, 1, 0, NULL, 2, NULL, NULL, NULL),
  (2026, 15, 1132, 20, 20, 2026, 8, 46355, 46345.4, 1, NULL, 'PC',
   1, 1003, 6, 'P', NULL, 1, 1, 0, NULL, 2, NULL, NULL, NULL),
  (2026, 16, 1132, 20, 20, NULL, NULL, 46356, 46346.4, 1, NULL, 'PC',
   2, 1003, 50, 'N', NULL, 1, 1, 0, NULL, 2, NULL, NULL, NULL),
  (2026, 17, 1132, 20, 20, NULL, NULL, 46357, 46347.4, 1, NULL, 'PC',
   2, 1003, 70, 'S', NULL, 1, 1, 0, NULL, 2, NULL, NULL, 1),
  (2026, 18, 1132, 20, 20, NULL, NULL, 46390, 46380.4, 1, NULL, 'PC',
   1, 1003, 9, 'S', NULL, 1, 1, 0, NULL, 2, NULL, NULL, NULL),
  (2026, 19, 3201, 30, 30, NULL, NULL, 46362, 46352.4, 5, NULL, 'PC',
   1, 1003, 4, 'S', NULL, 1, 1, 0, NULL, 4, NULL, NULL, NULL),
  (2026, 20, 1132, 20, 20, NULL, NULL, 46361, 46351.4, 1, NULL, 'PC',
   0, 1003, 2, 'S', NULL, 1, 1, 0, NULL, 2, NULL, NULL, NULL);

-- A second observation of the boxes, longer than one printed line.
INSERT INTO TALVO_MAT__OBSERVACAO_MATERIAL (ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, DATA, USUARIO, OBSERVACAO) VALUES
  (3, 1001, 46300.4, 'DEMO', 'EXIGIR LAUDO DE RESISTENCIA A COMPRESSAO (BCT) DO FORNECEDOR A CADA LOTE ENTREGUE; CAIXAS COM UMIDADE ACIMA DE 12% DEVEM SER DEVOLVIDAS SEM CONFERENCIA.');
