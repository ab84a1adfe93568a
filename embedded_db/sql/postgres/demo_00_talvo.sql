-- Demo data of a new database. The company's logo and the schema version rows
-- are written by the program (CreateDemoDatabase).

INSERT INTO TALVO.CONFIG_TALVO (
  ATIVA_CAD_PRODUTO_SUPRIMENTO, FAIXA_NUMERICA_ATIVAR,
  FAIXA_NUMERICA_SUPRIMENTO_INI, FAIXA_NUMERICA_SUPRIMENTO_FIM,
  FAIXA_NUMERICA_SERVICO_INI, FAIXA_NUMERICA_SERVICO_FIM,
  OBRIGATORIO_NCM, UTILIZA_REPLICACAO_DADOS, PLANO_CONTAS_UNIFICADO,
  UTILIZA_GRUPO_CONTAS, UTILIZA_BAIXA_SOLICIT_COMPRA, UTILIZA_LEAD_TIME) VALUES (1, 0, 1, 899999, 900000, 999999, 'O', 0, 0, 0, 0, 0);

INSERT INTO TALVO_FIS.EMPRESA (
  CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, INSCRICAO_ESTADUAL,
  ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, TELEFONE, CODIGO_EMPRESA_MATRIZ, ATIVO) VALUES (1, 'TALVO ALIMENTOS LTDA', 'TALVO ALIMENTOS', '11.222.333/0001-81', '123.456.789.110',
  'RODOVIA DOS FRIGORIFICOS', 'KM 12', 'DISTRITO INDUSTRIAL', 'CHAPECO', 'SC', '89800-000',
  '(49) 3300-0000', NULL, 1);

INSERT INTO TALVO.USUARIO (USUARIO, NOME, ATIVO) VALUES ('DEMO', 'USUARIO DE DEMONSTRACAO', 1);
INSERT INTO TALVO.USUARIO (USUARIO, NOME, ATIVO) VALUES ('TALVO', 'ADMINISTRADOR TALVO', 1);
INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', 1);
INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('TALVO', 1);
-- Both users may insert, change and delete on every screen.
INSERT INTO TALVO.DIREITO_USUARIO (USUARIO, CODIGO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('DEMO', 0, 0, 0, 0);
INSERT INTO TALVO.DIREITO_USUARIO (USUARIO, CODIGO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('TALVO', 0, 0, 0, 0);

INSERT INTO TALVO.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TEXTO_PROCURADO, MENSAGEM) VALUES
  (10, 'ORA-00001', 'Registro já cadastrado! Já existe um registro com esta identificação.'),
  (11, 'UNIQUE constraint failed', 'Registro já cadastrado! Já existe um registro com esta identificação.'),
  (20, 'ORA-02292', 'O registro não pode ser excluído ou alterado, pois existem outros cadastros que dependem dele.'),
  (21, 'ORA-02291', 'Cadastro relacionado não encontrado! Verifique os códigos informados.'),
  (22, 'FOREIGN KEY constraint failed', 'Operação não permitida! O registro faz referência a um cadastro inexistente ou é usado por outros cadastros.'),
  (30, 'ORA-01400', 'Campo obrigatório não informado!'),
  (31, 'NOT NULL constraint failed', 'Campo obrigatório não informado!'),
  (40, 'ORA-02290', 'Valor inválido! A regra de validação do cadastro não foi atendida.'),
  (41, 'CHECK constraint failed', 'Valor inválido! A regra de validação do cadastro não foi atendida.'),
  (50, 'ORA-00054', 'O registro está sendo usado por outro usuário. Tente novamente em instantes.'),
  (51, 'database is locked', 'O registro está sendo usado por outro usuário. Tente novamente em instantes.'),
  (60, 'ORA-01031', 'Usuário sem permissão para executar esta operação.');

INSERT INTO TALVO_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES
  (1, 'ETIQUETA PADRAO 100X50', 1),
  (2, 'ETIQUETA CAIXA MASTER', 1),
  (3, 'ETIQUETA ANTIGA (DESATIVADA)', 0);

-- The webhook service of the Velmorin ERP. Its address is left empty, so the
-- resources are off and saves publish nothing until a deployment sets one.
INSERT INTO TALVO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) VALUES (1, 'VelmorinWebhooks', NULL, 'demo', 'demo');
INSERT INTO TALVO_MAT.INTEGRACAO_RECURSO (
  ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE,
  FREQUENCIA, ID_JOB, PONTEIRO_INTEGRACAO, ULTIMA_MENSAGEM, RESOLVE_AUTOMATICO) VALUES
  (1, 1, 'Produtos', 'produtos', NULL, NULL, NULL, NULL, 0),
  (2, 1, 'Familia',  'familias', NULL, NULL, NULL, NULL, 0);
