select * from talvo.talvo_session where name like '*BDE*%' order by n_value
--;;
delete talvo.talvo_session where name like '*BDE*%'
--;;
SET ROLE TALVO_USER IDENTIFIED BY senha_de_teste
--;;
BEGIN TALVO.SET_NLS_PARAMETERS; END;
--;;
BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;
--;;
select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual
--;;
select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
--;;
SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA
--;;
SELECT SYSDATE "Data" FROM DUAL
--;;
SELECT TALVO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL SEQUENCIAL FROM DUAL
--;;
SELECT NOME FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :1
--;;
SELECT ATIVA_CAD_PRODUTO_SUPRIMENTO FROM TALVO.CONFIG_TALVO
--;;
SELECT ativo FROM talvo_ven.layout_exp WHERE id_layout_exp = :id_layout_exp
--;;
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from talvo_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
 
--;;
select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual
--;;
BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;
--;;
BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;
--;;
SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL
--;;
UPDATE DUAL SET DUMMY = DUMMY
--;;
SELECT * FROM (SELECT /*PRG# 1733*/ * FROM TALVO_MAT.MATERIAL M
/* Clausula WHERE */
/* Clausula ORDER BY */
) X where 1 = 0
--;;
SELECT * FROM (
SELECT CODIGO_MATERIAL, NOME FROM TALVO_MAT.MATERIAL
)
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY "NOME"
--;;
SELECT T.*  FROM (
SELECT CODIGO_MATERIAL, NOME FROM TALVO_MAT.MATERIAL
) T 
/* Clausula WHERE */
/* Clausula ORDER BY */
--;;
SELECT TMP.* FROM (SELECT M.CODIGO_MATERIAL, M.NOME FROM TALVO_MAT.MATERIAL M ORDER BY M.NOME) TMP WHERE ROWNUM <= (:PAGINA_INDEX * 100)
--;;
select c.FAIXA_NUMERICA_SUPRIMENTO_INI 
     , c.FAIXA_NUMERICA_SUPRIMENTO_FIM 
     , c.FAIXA_NUMERICA_SERVICO_INI 
     , c.FAIXA_NUMERICA_SERVICO_FIM 
  from TALVO.CONFIG_TALVO c 
--;;
 select max(p.CODIGO_MATERIAL)+1 as CODIGO_MATERIAL from TALVO_MAT.V_MATERIAL p 
  where p.CODIGO_MATERIAL <= (select a.FAIXA_NUMERICA_SUPRIMENTO_FIM from talvo.config_talvo a) 
    and p.CODIGO_MATERIAL >= (select a.FAIXA_NUMERICA_SUPRIMENTO_INI from talvo.config_talvo a) 
--;;
Select /*PRG# 1731*/ id_classificacao_pis_cofins 
  from talvo_fis.classificacao_pis_cofins
 where codigo_pis_cofins = :cod_pis_cofins
--;;
Select /*PRG# 1731*/ id_classificacao_cofins 
  from talvo_fis.classificacao_cofins
 where codigo = :cod_cofins
--;;
select /*PRG# 1731*/ ativo from talvo_mat.grupo g  
 where codigo_familia = :familia 
   and codigo_grupo   = :grupo 
--;;
SELECT /*PRG# 1731*/ id_tipo_devolucao FROM talvo_mat.tipo_devolucao
 WHERE codigo_empresa        = :EMPRESA 
   AND codigo_tipo_devolucao = :CODIGO 
--;;
Select /*PRG# 1731*/ *
  from talvo_mat.estoque
  where codigo_material     = :codigo_material
    and codigo_almoxarifado = :codigo_almoxarifado
--;;
INSERT /*PRG# 1733*/ INTO TALVO_MAT.Material_Fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material, 
descricao, codigo_unidade_medida, codigo_material_fornecedor) 
SELECT talvo_mat.sq_material_fornecedor.nextval, gf.codigo_fornecedor, :codigo_material, 
:descricao, :codigo_unidade_medida, :codigo_material 
FROM TALVO_MAT.Grupo_Fornecedor gf 
--;;
SELECT /*PRG# 1733*/ * FROM TALVO_MAT.Conversao_Unidade 
WHERE (codigo_material = :material
  AND  unidade_default = 1)
--;;
select /*PRG# 1733*/ nome "Nome", codigo_familia "Código" from talvo_mat.familia 
--;;
select /*PRG# 1733*/ nome "Nome", codigo_grupo "Código" from talvo_mat.grupo 
 where codigo_familia = :familia 
   and ativo          = 1 
--;;
select /*PRG# 1733*/ descricao "Nome", codigo_marca "Código" from talvo_mat.marca 
 WHERE Descricao like :wordsearch 
--;;
select /*PRG# 1733*/ Nome "Nome", codigo_almoxarifado "Código" from talvo_mat.v_almoxarifado 
 WHERE Nome like :wordsearch  AND CODIGO_EMPRESA=1
--;;
SELECT /*PRG# 1733*/ descricao "Descrição", Codigo_Grupo_Icms "Código" 
FROM TALVO_VEN.Grupo_Icms
--;;
Select /*PRG# 1733*/ codigo_tipo_devolucao "Código", DESCRICAO "Descrição", CODIGO_EMPRESA "Empresa" From Talvo_mat.tipo_devolucao Where CODIGO_EMPRESA= 1
--;;
Select /*PRG# 1733*/ CODIGO_CLASSIFICACAO "Código", codigo_ncm "Código NCM", substr(DESCRICAO,1,255) "Descrição" From Talvo_Fis.CLASSIFICACAO_FISCAL
--;;
Select /*PRG# 1733*/ codigo "Código", substr(descricao,1,150) "Descrição" From talvo_fis.Genero_Item
--;;
SELECT F.* 
      ,L.CODIGO_LINHA 
      ,G.CODIGO_GRUPO_ICMS 
      ,T.CODIGO_TIPO_EFD 
  FROM TALVO_MAT.FAMILIA       F 
      ,TALVO_VEN.LINHA         L 
      ,TALVO_VEN.GRUPO_ICMS    G 
      ,TALVO_FIS.TIPO_ITEM_EFD T 
 WHERE T.ID_TIPO_ITEM_EFD(+) = F.ID_TIPO_ITEM_EFD 
   AND G.SEQUENCIAL_GRUPO_ICMS(+) = F.SEQUENCIAL_GRUPO_ICMS 
   AND L.SEQUENCIAL_LINHA(+) = F.SEQUENCIAL_LINHA 
   AND F.CODIGO_FAMILIA = :CODIGO_FAMILIA
--;;
select /*PRG# 1733*/ nome, ativo from talvo_mat.grupo g  
 where codigo_familia = :familia 
   and codigo_grupo   = :grupo 
--;;
select /*PRG# 1731*/ 1 from talvo_mat.material  
 where codigo_material = :codigo_material 
--;;
SELECT /*PRG# 1733*/ V.*,
       I.CODIGO_INSPECAO,
       I.DESCRICAO DESCRICAO_CERTIFICADO_INSPECAO,
       LE.DESCRICAO Descricao_Layout_Etq_Interna ,
       C.CODIGO_CAMARA ,
       C.DESCRICAO DESCRICAO_CAMARA ,
       E.DESCRICAO DESCRICAO_ENDERECO  ,
       E.BUSCA CODIGO_ENDERECO 
  FROM TALVO_VEN.V_PRODUTO V,
       TALVO_PEC.INSPECAO_FEDERAL I,
       TALVO_VEN.LAYOUT_EXP LE   ,
       TALVO_MAT.CAMARA C ,
       TALVO_MAT.ENDERECO_ALMOXARIFADO E
 WHERE I.ID_INSPECAO_FEDERAL(+) = V.ID_INSPECAO_FEDERAL
   AND V.CODIGO_MATERIAL        = :CODIGO_MATERIAL
   AND V.ID_LAYOUT_ETQ_INTERNA = LE.ID_LAYOUT_EXP(+)
   AND V.ID_CAMARA             = C.ID_CAMARA(+)
   AND V.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO(+)
--;;
SELECT /*PRG# 1733*/ LINHA.CODIGO_LINHA
FROM TALVO_VEN.LINHA, TALVO_MAT.FAMILIA
WHERE FAMILIA.SEQUENCIAL_LINHA = LINHA.SEQUENCIAL_LINHA
AND FAMILIA.CODIGO_FAMILIA = :CODIGO_FAMILIA
--;;
SELECT /*PRG# 1733*/ MIN(codigo_situacao_tributaria) CODIGO FROM TALVO_FIS.Situacao_Tributaria 
--;;
SELECT MIN(sequencial_grupo_icms) SEQUENCIAL FROM TALVO_VEN.Grupo_ICMS 
--;;
select codigo_identificacao, codigo_grupo, codigo_familia, codigo_marca, id_tipo_item_efd 
   from talvo_ven.produto p  
 where p.codigo_material  = :codigo_material 
--;;
SELECT  /*PRG# 1733*/ P.SEQUENCIAL_PRODUTO
   FROM TALVO_VEN.PRODUTO P,
        TALVO_MAT.MATERIAL M
  WHERE P.CODIGO_MATERIAL       = :MATERIAL
    AND P.CODIGO_MATERIAL       = M.CODIGO_MATERIAL
    AND P.CODIGO_UNIDADE_MEDIDA <> M.CODIGO_UNIDADE_MEDIDA
--;;
 begin  
  begin 
   talvo_ven.pkg_produto.setar_parametros_inciais(:p_codigo_material); 
  end;  
 end;   
--;;
SELECT *  FROM TALVO_MAT.Conversao_Unidade 
 WHERE (codigo_material = :material
   AND  unidade_medida_conversao <> :unidade 
   AND  unidade_default = 1)
--;;
SELECT razao_social "Razão Social", codigo_fornecedor "Código", cgc "CGC", nome_fantasia "Fantasia" FROM TALVO_MAT.Fornecedor
--;;
select Nome "Nome", codigo_almoxarifado "Código" from talvo_mat.v_almoxarifado 
 where Nome like :wordsearch and talvo.permissao_empresa(codigo_empresa) = 1 order by Nome
--;;
SELECT /*PRG# 1733*/ TALVO_MAT.SQ_MATERIAL_FORNECEDOR.NEXTVAL RESULT FROM DUAL 
--;;
 select 1   
   from talvo_mat.material_fornecedor 
  where codigo_material = :codigo_material 
    and codigo_fornecedor = :codigo_fornecedor 
    and codigo_material_fornecedor = :codigo_material_fornecedor 
    and sequencial_material_fornecedor <> :sequencial_material_fornecedor
--;;
select Descricao "Descrição",            
       id_endereco_almoxarifado "Código",
      nvl(ativo,1)Status                 
  from talvo_mat.endereco_almoxarifado   
 where descricao = :enderecamento        
   and codigo_almoxarifado   = :codigo_almoxarifado   
--;;
select /*PRG# 1733*/ Nome "Nome", codigo_almoxarifado "Código"  from talvo_mat.v_almoxarifado  
 WHERE talvo.permissao_empresa(codigo_empresa) = 1 
   and codigo_almoxarifado   = :codigo 
--;;
select /*PRG# 1733*/ * from Talvo_mat.conta_corrente_estoque
where codigo_material = :material and codigo_almoxarifado = :almoxarifado
--;;
SELECT /*PRG# 2075*/ TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL "NUMERO" FROM DUAL
--;;
DELETE /*PRG# 2075*/ FROM TALVO_MAT.Solicitacao_Compra
 WHERE Numero_Solicitacao = :numero_solicitacao
   AND Ano_Solicitacao = :ano_solicitacao
--;;
SELECT /*PRG# 2075*/ * FROM TALVO_MAT.PARAMETRO_MATERIAIS
--;;
SELECT /*PRG# 2075*/ * FROM TALVO.CONFIG_TALVO
--;;
SELECT /*PRG# 2075*/ NVL(I.CONFIRMA,0) CONFIRMA_COMPRA, NVL(I.COMPRA,0) EFETUA_COMPRA, M.Data_visto FROM TALVO_MAT.Material M, TALVO_MAT.Identificacao I
WHERE (I.Codigo_Identificacao = M.Codigo_Identificacao)
  AND (M.Codigo_Material=:material)
--;;
SELECT /*PRG# 2075*/ codigo_objeto_custo, codigo_funcionario FROM TALVO_RH.Funcionario
 WHERE UPPER(username) = UPPER(:username) 
--;;
DELETE /*PRG# 2075*/ from TALVO_MAT.Solicitacao_Compra
WHERE Numero_Solicitacao = :numero AND Ano_Solicitacao = :Ano
--;;
select /*PRG# 1599*/ codigo_empresa "Código Empresa", razao_social "Razão Social" from talvo_fis.empresa  where talvo.permissao_empresa(empresa.codigo_empresa) = 1
--;;
SELECT /*PRG# 1599*/ UTILIZA_LEAD_TIME FROM TALVO.CONFIG_TALVO
--;;
Select /*PRG #1597*/os.sequencial_ordem_servico "Código", os.data_abertura "Data Abertura",  os.descricao_ordem_servico "Descrição" from talvo_man.ordem_servico os WHERE os.data_pre_encerramento IS NULL AND os.data_encerramento IS NULL order by os.data_abertura desc
--;;
UPDATE /*PRG# 1599*/ TALVO_MAT.SOLICITACAO_COMPRA SET CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO
WHERE ANO_SOLICITACAO = :ANO_SOLICITACAO AND NUMERO_SOLICITACAO = :NUMERO_SOLICITACAO
--;;
 insert into /*PRG# 1599*/ TALVO_MAT.SOLICITACAO_COMPRA 
 (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO_ORCAMENTO, APROVADO, 
 DATA, QUANTIDADE, PREVISAO_ENTREGA, OBSERVACAO, CODIGO_FUNCIONARIO, CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA, USO_INTERNO, MARCA, TIPO, FORMA, PRIORIDADE, CODIGO_ALMOXARIFADO, SEQUENCIAL_ORDEM_SERVICO) 
 Values 
 (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO, :CODIGO_MATERIAL, :CODIGO_OBJETO_CUSTO_ORCAMENTO, :APROVADO, 
 :DATA, :QUANTIDADE, :PREVISAO_ENTREGA, :OBSERVACAO, :CODIGO_FUNCIONARIO, :CODIGO_UNIDADE_MEDIDA, :CODIGO_EMPRESA, :USO_INTERNO, :MARCA, :TIPO, :FORMA, :PRIORIDADE, :CODIGO_ALMOXARIFADO, :SEQUENCIAL_ORDEM_SERVICO) 
--;;
SELECT V.* ,
       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL
  FROM TALVO_MAT.V_HISTORICO_CONSUMO_COMPRA V, TALVO_FIS.EMPRESA E
 WHERE V.CODIGO_EMPRESA = E.CODIGO_EMPRESA
--;;
Select nome "Funcionário", codigo_funcionario "Código" From Talvo_RH.Funcionario
Where nome like :WordSearch
--;;
select codigo_familia "Código", nome "Nome" from TALVO_MAT.FAMILIA order by nome
--;;
select codigo_almoxarifado "Código", nome "Almoxarifado" , ativo from TALVO_MAT.ALMOXARIFADO order by nome
--;;
select user "USER" from dual
--;;
SELECT /*PRG# 1599*/ Codigo_Objeto_Custo FROM TALVO_GER.Objeto_Custo
WHERE Codigo_Objeto_Custo = :objeto
--;;
SELECT /*PRG# 1599*/ ativo from TALVO_ger.objeto_custo
where codigo_objeto_custo = :codigo_objeto_custo 
--;;
SELECT /*PRG# 1599*/ Codigo_Empenho FROM TALVO_GER.Empenho
WHERE Codigo_Empenho = :empenho
--;;
 Select /*PRG# 1599*/ ativo from talvo_ger.empenho 
  Where codigo_empenho = :codigo_empenho 
--;;
 SELECT codigo_empresa
   FROM talvo_mat.nota_entrada
  WHERE sequencial_nota_entrada = :nota_entrada
--;;
SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,
       NOTA_ENTRADA.NOTA_ENTRADA,
       NOTA_ENTRADA.CODIGO_FORNECEDOR,
       NOTA_ENTRADA.CODIGO_EMPRESA,
       NOTA_ENTRADA.ESPECIE,
       NOTA_ENTRADA.SERIE,
       TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO,'DD/MM/YYYY') DATA_EMISSAO,
       TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,
       NOTA_ENTRADA.TOTAL_PRODUTOS,
       NOTA_ENTRADA.VALOR_TOTAL,
       NOTA_ENTRADA.FRETE,
       NOTA_ENTRADA.OBSERVACOES,
       NOTA_ENTRADA.DESCONTOS DESCONTO,
       NOTA_ENTRADA.DESPESAS_ACESSORIAS,
       NOTA_ENTRADA.USO_INTERNO,
       /*FORNECEDOR*/
       E.TIPO_ENTIDADE TIPO_PESSOA,
       E.ID_ENTIDADE,
       TO_CHAR(E.CODIGO_ENTIDADE, '00000000') ||' - '|| E.NOME RAZAO_SOCIAL_FORNECEDOR,
       TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_FORNECEDOR,
       NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR,
       NVL(PR.DESCRICAO, E.ENDERECO ||' '|| E.NUMERO) ENDERECO_FORNECEDOR,
       NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR,
       NVL(C.DESCRICAO, E.CIDADE) CIDADE_FORNECEDOR,
       NVL(PR.CEP, E.CEP) CEP_FORNECEDOR,
       E.FONE FONE_FORNECEDOR,
       NVL(C.UF, E.UF) UF_FORNECEDOR,
       E.REGIME_ESPECIAL,
       /*EMPRESA*/
       EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO,0,40) NOME_CATEGORIA,
       CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE,
       /*TRANSPORTADORA*/
       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,
       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,
       TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,
       TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,
       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,
       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,
       TRANSPORTADORA.UF UF_TRANSPORTADORA,
       (select sum(quantidade_und) from talvo_mat.item_entrada where sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,
       DECODE(TRANSPORTADORA.PLACA_VEICULO,NULL,DECODE(NOTA_ENTRADA.PLACA_VEICULO,NULL,'DVS', NOTA_ENTRADA.PLACA_VEICULO),TRANSPORTADORA.PLACA_VEICULO) PLACA_CAMINHAO,
       NOTA_ENTRADA.ESPECIE_VOLUMES,
       NOTA_ENTRADA.PESO_BRUTO,
       NOTA_ENTRADA.PESO_LIQUIDO,
       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,'PROPRIO', 1, 2) TIPO_FRETE,
       TALVO_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,
       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,
       TALVO_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS,
       TALVO_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,
       TALVO_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI
 FROM TALVO_MAT.NOTA_ENTRADA,
      TALVO_FIS.EMPRESA,
      TALVO_MAT.CATEGORIA_NOTA_ENTRADA,
      TALVO_VEN.ENTIDADE E,
      TALVO_PEC.PROPRIEDADE_RURAL PR,
      TALVO_FIN.CIDADE C,
      TALVO_FIN.CEP,
      TALVO_MAT.FORNECEDOR F,
      TALVO_VEN.TRANSPORTADORA,
      TALVO_MAT.NATUREZA_OPERACAO
WHERE EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA
  AND CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA
  AND NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL(+)
  AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR
  AND F.ID_ENTIDADE = E.ID_ENTIDADE
  AND PR.CEP = CEP.CEP(+)
  AND CEP.CODIGO_CIDADE = C.ID_CIDADE(+)
  AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+)
  AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = TALVO_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)
  AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
--;;
SELECT TITULO_PAGAR.NUMERO_TITULO,
       TO_CHAR(TITULO_PAGAR.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO,
       TITULO_PAGAR.VALOR
  FROM TALVO_FIN.TITULO_PAGAR, TALVO_MAT.NOTA_ENTRADA, TALVO_FIN.ESPECIE_TITULO
 WHERE TITULO_PAGAR.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA
   AND TITULO_PAGAR.SEQUENCIAL_ESPECIE_TITULO = ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO
   AND ESPECIE_TITULO.CODIGO_ESPECIE = 'TIT'
   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
--;;
SELECT /*PRG#7783*/ I.QUANTIDADE_UND,
       I.UNIDADE_ENTRADA,
       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,
       I.VALOR_TOTAL,
       M.CODIGO_MATERIAL,
       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,
       C.CODIGO_NCM,
       I.CODIGO_SITUACAO_TRIBUTARIA,
       0 DESCONTO,
       I.ICMS ALIQUOTA_ICMS
  FROM TALVO_MAT.ITEM_ENTRADA I,
       TALVO_MAT.MATERIAL M,
       TALVO_FIS.CLASSIFICACAO_FISCAL C 
 WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
   AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL 
 ORDER BY M.NOME
--;;
BEGIN
 UPDATE /*PRG#7783*/ TALVO_MAT.NOTA_ENTRADA 
    SET USO_INTERNO = 'I' 
  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; 
 COMMIT; 
END; 
--;;
SELECT /*PRG #8153*/ SUM(I.VALOR_TOTAL) TOTAL_SERVICO
  FROM TALVO_MAT.ITEM_ENTRADA I,
       TALVO_MAT.MATERIAL M
 WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
   AND M.TIPO_MATERIAL = 'S' 
--;;
SELECT /*PRG #8153*/ SUM(NVL(T.IMPOSTO_CREDITADO,0)) VALOR_ISS 
  FROM TALVO_MAT.TRIBUTACAO_ENTRADA T 
 WHERE T.CODIGO_TIPO_IMPOSTO = 11 
   AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA 
--;;
 SELECT /*PRG #7591*/ DECODE(p.controla_numeracao_nota, 1, b_nota_entrada, a_nota_entrada ) nota_entrada, 
        DECODE(p.controla_numeracao_nota, 1, b_data_emissao, a_data_emissao) ultima_data_faturamento 
   FROM ( SELECT (nvl(MAX(b.nota_entrada),0) + 1 ) b_nota_entrada, 
                 (nvl(MAX(a.nota_entrada),0) + 1 ) a_nota_entrada, 
                 (NVL(MAX(b.data_emissao),TRUNC(SYSDATE))) b_data_emissao, 
                 (NVL(MAX(a.data_emissao),TRUNC(SYSDATE))) a_data_emissao 
            FROM ( 
                  SELECT MAX(ns.nota_entrada) nota_entrada, 
                         MAX(data_emissao) data_emissao 
                    FROM talvo_mat.nota_entrada ns 
                   WHERE ns.codigo_empresa = :empresa 
 			  AND ns.especie        = 'NF' 
                     AND ns.origem         <> 'D' 
                 ) a, 
                 ( 
                  SELECT MAX(nota_entrada) nota_entrada, 
                         MAX(data_emissao) data_emissao 
                    FROM talvo_mat.nota_entrada ns1, 
                         talvo_ven.parametros r 
                   WHERE r.codigo_empresa   = ns1.codigo_empresa 
                     AND ns1.codigo_empresa = :empresa 
                     AND ns1.especie        = r.especie 
                     AND ns1.serie          = r.serie 
                     AND ns1.origem         <> 'D' 
                 ) b 
        ), 
        talvo_ven.parametros p 
  WHERE p.codigo_empresa = :empresa 
--;;
SELECT * FROM TALVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
--;;
BEGIN
 UPDATE TALVO_MAT.NOTA_ENTRADA 
    SET USO_INTERNO = 'I' 
  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; 
 COMMIT; 
END; 
--;;
Begin 
lock table talvo_mat.nota_saida_sequencia in exclusive mode; 
End; 
--;;
Select /*PRG# 1688*/ Max(sequencia_nota) + 1 proxima_nota 
  from talvo_mat.nota_saida_sequencia 
 where codigo_empresa = :empresa 
--;;
 BEGIN  
 UPDATE /*PRG# 1688*/ TALVO_MAT.NOTA_SAIDA_SEQUENCIA 
    SET SEQUENCIA_NOTA = :nota     
  WHERE CODIGO_EMPRESA = :empresa; 
 UPDATE TALVO_MAT.NOTA_ENTRADA 
    SET USO_INTERNO  = 'I',  
        NOTA_ENTRADA = :nota   
     , ID_PROPRIEDADE_RURAL = 12
  WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; 
 UPDATE TALVO_MAT.CONTA_CORRENTE_ESTOQUE 
    SET DOCUMENTO = :documento 
  WHERE SEQUENCIAL_MATERIAL IN ( SELECT SEQUENCIAL_MATERIAL FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada); 
 END;          
--;;
select /*PRG# 1688*/ endereco, 
 nvl(bairro,'null') bairro, 
 DECODE(INSCRICAO_ESTADUAL, NULL, INSCRICAO_PRODUTOR, INSCRICAO_ESTADUAL) INSCRICAO_PRODUTOR, 
 CNPJ, 
 nvl(cidade, 'null') cidade, 
 cep, 
 nvl(uf, 'null') uf, 
 id_propriedade_rural 
 from talvo_coop.propriedade_rural
 where id_propriedade_rural  = :propriedade
