/*
 * Builds the SQL of the invoice layouts as lists of text lines and runs none of it; the values
 * stay named parameters for the caller to bind. The functions that take a Consultas read the
 * program tag from it, and the header and item statements also read their variants there. Those
 * two start from the complete standard text and then edit single lines, found by their exact
 * wording, so the base lists and the edits have to change together. The order of the edits matters
 * as well: indenting and joining the lines come after the replacements that search for them.
 */
#include "invoice_print/consultas.h"

#include <algorithm>

namespace qk::invoice_print {

namespace {

std::string Tag(int tag, bool espacada = false) {
    return (espacada ? "/*PRG #" : "/*PRG#") + std::to_string(tag) + "*/";
}

// The tag and a blank, or nothing for a statement without a tag (tag 0).
std::string TagOpcional(int tag, bool espacada) { return tag ? Tag(tag, espacada) + " " : std::string(); }

// Compares whole lines, leading and trailing blanks included, and changes the first match only. A
// text that is not in the list leaves the statement as it was, without an error, so after editing
// a base line look for its copy in the calls below.
void Troca(std::vector<std::string>& linhas, const std::string& de, const std::string& para) {
    auto it = std::find(linhas.begin(), linhas.end(), de);
    if (it != linhas.end()) *it = para;
}

// Same exact match as Troca. The new line goes directly below the one found, and nothing is
// inserted when there is none. The insertion may move the vector's storage, so iterators taken
// before the call must not be used after it.
void InsereDepois(std::vector<std::string>& linhas, const std::string& depoisDe, const std::string& nova) {
    auto it = std::find(linhas.begin(), linhas.end(), depoisDe);
    if (it != linhas.end()) linhas.insert(it + 1, nova);
}

} // namespace

std::vector<std::string> ConsultaEmpresa(int tag) {
    return {tag ? " SELECT " + Tag(tag, true) + " codigo_empresa" : std::string(" SELECT codigo_empresa"), "   FROM talvo_mat.nota_entrada", "  WHERE sequencial_nota_entrada = :nota_entrada"};
}

// Reads one invoice by its key together with its party, company, carrier and operation. The rural
// property, its city, the carrier and the operation are outer joined, so an invoice without them
// still gives a row. The company, the category and the party are not: if one is missing, the
// result is empty.
std::vector<std::string> ConsultaCabecalho(const Consultas& c) {
    // Address, district, city, postal code, state and registration come from the rural property
    // where it has them and from the entity otherwise. The plate is the carrier's, then the
    // invoice's, then 'DVS'. TIPO_FRETE is 1 only for a carrier named PROPRIO; without a carrier
    // DECODE falls to its default, 2. TRANSLATE drops the punctuation of the document, so
    // 12.345/67 becomes 1234567.
    std::vector<std::string> l = {
        "SELECT " + TagOpcional(c.tagCabecalho, c.tagEspacada) + "NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
        "       NOTA_ENTRADA.NOTA_ENTRADA,",
        "       NOTA_ENTRADA.CODIGO_FORNECEDOR,",
        "       NOTA_ENTRADA.CODIGO_EMPRESA,",
        "       NOTA_ENTRADA.ESPECIE,",
        "       NOTA_ENTRADA.SERIE,",
        "       TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO,'DD/MM/YYYY') DATA_EMISSAO,",
        "       TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,",
        "       NOTA_ENTRADA.TOTAL_PRODUTOS,",
        "       NOTA_ENTRADA.VALOR_TOTAL,",
        "       NOTA_ENTRADA.FRETE,",
        "       NOTA_ENTRADA.OBSERVACOES,",
        "       NOTA_ENTRADA.DESCONTOS DESCONTO,",
        "       NOTA_ENTRADA.DESPESAS_ACESSORIAS,",
        "       NOTA_ENTRADA.USO_INTERNO,",
        "       /*FORNECEDOR*/",
        "       E.TIPO_ENTIDADE TIPO_PESSOA,",
        "       E.ID_ENTIDADE,",
        "       TO_CHAR(E.CODIGO_ENTIDADE, '00000000') ||' - '|| E.NOME RAZAO_SOCIAL_FORNECEDOR,",
        "       TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_FORNECEDOR,",
        "       NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR,",
        "       NVL(PR.DESCRICAO, E.ENDERECO ||' '|| E.NUMERO) ENDERECO_FORNECEDOR,",
        "       NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR,",
        "       NVL(C.DESCRICAO, E.CIDADE) CIDADE_FORNECEDOR,",
        "       NVL(PR.CEP, E.CEP) CEP_FORNECEDOR,",
        "       E.FONE FONE_FORNECEDOR,",
        "       NVL(C.UF, E.UF) UF_FORNECEDOR,",
        "       E.REGIME_ESPECIAL,",
        "       /*EMPRESA*/",
        "       EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,",
        "       SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO,0,40) NOME_CATEGORIA,",
        "       CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE,",
        "       /*TRANSPORTADORA*/",
        "       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,",
        "       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,",
        "       TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,",
        "       TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
        "       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,",
        "       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
        "       TRANSPORTADORA.UF UF_TRANSPORTADORA,",
        "       (select sum(quantidade_und) from talvo_mat.item_entrada where sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,",
        "       DECODE(TRANSPORTADORA.PLACA_VEICULO,NULL,DECODE(NOTA_ENTRADA.PLACA_VEICULO,NULL,'DVS', NOTA_ENTRADA.PLACA_VEICULO),TRANSPORTADORA.PLACA_VEICULO) PLACA_CAMINHAO,",
        "       NOTA_ENTRADA.ESPECIE_VOLUMES,",
        "       NOTA_ENTRADA.PESO_BRUTO,",
        "       NOTA_ENTRADA.PESO_LIQUIDO,",
        "       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,'PROPRIO', 1, 2) TIPO_FRETE,",
        "       TALVO_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
        "       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
        "       TALVO_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS,",
        "       TALVO_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,",
        "       TALVO_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI",
        " FROM TALVO_MAT.NOTA_ENTRADA,",
        "      TALVO_FIS.EMPRESA,",
        "      TALVO_MAT.CATEGORIA_NOTA_ENTRADA,",
        "      TALVO_VEN.ENTIDADE E,",
        "      TALVO_PEC.PROPRIEDADE_RURAL PR,",
        "      TALVO_FIN.CIDADE C,",
        "      TALVO_FIN.CEP,",
        "      TALVO_MAT.FORNECEDOR F,",
        "      TALVO_VEN.TRANSPORTADORA,",
        "      TALVO_MAT.NATUREZA_OPERACAO",
        "WHERE EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA",
        "  AND CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA",
        "  AND NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL(+)",
        "  AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR",
        "  AND F.ID_ENTIDADE = E.ID_ENTIDADE",
        "  AND PR.CEP = CEP.CEP(+)",
        "  AND CEP.CODIGO_CIDADE = C.ID_CIDADE(+)",
        "  AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+)",
        "  AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = TALVO_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
        "  AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
    };
    // Takes the party from the invoice's client instead of its supplier. The three replacements
    // belong together: the alias F disappears from the FROM list, so a condition still using it
    // would make the statement invalid. The column names keep their _FORNECEDOR ending, so the
    // result is read in the same way for both kinds of party.
    if (c.parteCliente) {
        Troca(l, "      TALVO_MAT.FORNECEDOR F,", "      TALVO_FIN.CLIENTE CL,");
        Troca(l, "  AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR",
              "  AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE");
        Troca(l, "  AND F.ID_ENTIDADE = E.ID_ENTIDADE", "  AND CL.ID_ENTIDADE = E.ID_ENTIDADE");
    }
    // HORA_ENTRADA is the database clock at the moment of the query, not a time stored with the
    // invoice.
    if (c.horaEntrada)
        InsereDepois(l, "       TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,",
                     "       TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA, ");
    // Shifts the lines from FROM to the end by one blank. This has to follow the client
    // replacements, which would no longer find their lines once these are indented.
    if (c.recuoPlanta) {
        auto from = std::find(l.begin(), l.end(), " FROM TALVO_MAT.NOTA_ENTRADA,");
        for (auto it = from; it != l.end(); ++it) *it = " " + *it;
    }
    if (c.cabecalhoUmaLinha) {
        std::string uma;
        for (const std::string& linha : l) uma += (uma.empty() ? "" : "  ") + linha;
        return {uma};
    }
    return l;
}

// Lists the invoice's payable titles, limited to the species with code 'TIT'; an invoice without
// any gives no rows. The tag is written without the inner blank whatever c.tagEspacada says,
// unlike in the header and item statements.
std::vector<std::string> ConsultaTitulos(const Consultas& c) {
    return {
        c.tagTitulos ? "SELECT " + Tag(c.tagTitulos) + " TITULO_PAGAR.NUMERO_TITULO," : "SELECT TITULO_PAGAR.NUMERO_TITULO,",
        "       TO_CHAR(TITULO_PAGAR.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO,",
        "       TITULO_PAGAR.VALOR",
        "  FROM TALVO_FIN.TITULO_PAGAR, TALVO_MAT.NOTA_ENTRADA, TALVO_FIN.ESPECIE_TITULO",
        " WHERE TITULO_PAGAR.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA",
        "   AND TITULO_PAGAR.SEQUENCIAL_ESPECIE_TITULO = ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO",
        "   AND ESPECIE_TITULO.CODIGO_ESPECIE = 'TIT'",
        "   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
    };
}

std::vector<std::string> ConsultaItens(const Consultas& c) {
    // The item's own DETALHES replaces the material's name when filled in, but the sorting is by
    // the material's name in both cases. Materials without a fiscal classification stay in the
    // list with an empty CODIGO_NCM.
    std::vector<std::string> l = {
        "SELECT " + TagOpcional(c.tagItens, c.tagEspacada) + "I.QUANTIDADE_UND,",
        "       I.UNIDADE_ENTRADA,",
        "       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
        "       I.VALOR_TOTAL,",
        "       M.CODIGO_MATERIAL,",
        "       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,",
        "       C.CODIGO_NCM,",
        "       I.CODIGO_SITUACAO_TRIBUTARIA,",
        "       0 DESCONTO,",
        "       I.ICMS ALIQUOTA_ICMS",
        "  FROM TALVO_MAT.ITEM_ENTRADA I,",
        "       TALVO_MAT.MATERIAL M,",
        "       TALVO_FIS.CLASSIFICACAO_FISCAL C ",
        " WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "   AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL ",
        " ORDER BY M.NOME",
    };
    // ALIQUOTA_ICMS is the last column and has no comma, so it gets one before another column can
    // follow. The insertion searches for the line with the comma and therefore has to come second.
    // COUNT(1) OVER() repeats the total on each row: three items give three rows, each with
    // QTD_ITENS 3.
    if (c.contaItens) {
        Troca(l, "       I.ICMS ALIQUOTA_ICMS", "       I.ICMS ALIQUOTA_ICMS,");
        InsereDepois(l, "       I.ICMS ALIQUOTA_ICMS,", "       COUNT(1) OVER() QTD_ITENS");
    }
    // Reads the other price column of the item. The result column is called VALOR_UNITARIO either
    // way, so the code that reads it does not change.
    if (c.valorUnitarioItem == false)
        Troca(l, "       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,", "       I.VALOR_UNITARIO,");
    if (c.classificacao) InsereDepois(l, "       I.CODIGO_SITUACAO_TRIBUTARIA,", "       C.CODIGO_CLASSIFICACAO,");
    return l;
}

// Goods and services return the same columns, so both can be read alike. They differ in the type
// filter and in the description, where services use the material's name and ignore DETALHES. A
// type other than P, M or S appears in neither list. The classification is reached through the
// product, outer joined, so a material without one is still listed. ConsultaItensCliente removes
// the TIPO_MATERIAL lines by their text, so keep it in step with changes here.
std::vector<std::string> ConsultaBensServicos(int tag, bool servicos) {
    return {
        "SELECT " + Tag(tag, true) + " I.QUANTIDADE_UND,",
        "       I.UNIDADE_ENTRADA,",
        "       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
        "       I.VALOR_TOTAL,",
        "       M.CODIGO_MATERIAL,",
        "       M.TIPO_MATERIAL,",
        servicos ? "       M.NOME DESCRICAO," : "       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,",
        "       C.CODIGO_NCM,",
        "       C.CODIGO_CLASSIFICACAO,",
        "       I.CODIGO_SITUACAO_TRIBUTARIA,",
        "       0 DESCONTO,",
        "       I.ICMS ALIQUOTA_ICMS",
        "  FROM TALVO_MAT.ITEM_ENTRADA I,",
        "       TALVO_MAT.MATERIAL M,",
        "       TALVO_VEN.PRODUTO P, ",
        "       TALVO_FIS.CLASSIFICACAO_FISCAL C ",
        " WHERE M.CODIGO_MATERIAL             = I.CODIGO_MATERIAL",
        "   AND I.SEQUENCIAL_NOTA_ENTRADA     = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND P.CODIGO_MATERIAL(+)          = M.CODIGO_MATERIAL",
        "   AND C.ID_CLASSIFICACAO_FISCAL(+)  = P.ID_CLASSIFICACAO_FISCAL ",
        servicos ? "   AND M.TIPO_MATERIAL               = 'S' " : "   AND M.TIPO_MATERIAL               IN ('P','M') ",
        " ORDER BY M.NOME",
    };
}

// Uses the same type filter as the services list, so the total matches the rows listed there. With
// no services the SUM still returns one row, holding null and not zero.
std::vector<std::string> ConsultaTotalServicos(int tag) {
    return {
        "SELECT " + Tag(tag, true) + " SUM(I.VALOR_TOTAL) TOTAL_SERVICO",
        "  FROM TALVO_MAT.ITEM_ENTRADA I,",
        "       TALVO_MAT.MATERIAL M",
        " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "   AND M.TIPO_MATERIAL = 'S' ",
    };
}

// NVL counts an empty tax as zero, so 10, null and 5 add up to 15. It does not cover an invoice
// without matching tax rows, for which the result is one row with null.
std::vector<std::string> ConsultaIss(int tag) {
    return {
        "SELECT " + Tag(tag, true) + " SUM(NVL(T.IMPOSTO_CREDITADO,0)) VALOR_ISS ",
        "  FROM TALVO_MAT.TRIBUTACAO_ENTRADA T ",
        " WHERE T.CODIGO_TIPO_IMPOSTO = 11 ",
        "   AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ",
    };
}

// Subquery b looks only at notes with the species and series of the company's parameters, a at all
// its 'NF' notes; controla_numeracao_nota = 1 picks b, another value or null picks a. A highest
// number of 1003 gives 1004, and a company without notes gets 1 and today's date. Number and date
// are separate maximums and may come from different notes. Notes whose origem is 'D' or null do
// not count. A company without a parameters row gets no row.
std::vector<std::string> ConsultaProximaNota(int tag) {
    return {
        " SELECT " + Tag(tag, true) + " DECODE(p.controla_numeracao_nota, 1, b_nota_entrada, a_nota_entrada ) nota_entrada, ",
        "        DECODE(p.controla_numeracao_nota, 1, b_data_emissao, a_data_emissao) ultima_data_faturamento ",
        "   FROM ( SELECT (nvl(MAX(b.nota_entrada),0) + 1 ) b_nota_entrada, ",
        "                 (nvl(MAX(a.nota_entrada),0) + 1 ) a_nota_entrada, ",
        "                 (NVL(MAX(b.data_emissao),TRUNC(SYSDATE))) b_data_emissao, ",
        "                 (NVL(MAX(a.data_emissao),TRUNC(SYSDATE))) a_data_emissao ",
        "            FROM ( ",
        "                  SELECT MAX(ns.nota_entrada) nota_entrada, ",
        "                         MAX(data_emissao) data_emissao ",
        "                    FROM talvo_mat.nota_entrada ns ",
        "                   WHERE ns.codigo_empresa = :empresa ",
        " \t\t\t  AND ns.especie        = 'NF' ",
        "                     AND ns.origem         <> 'D' ",
        "                 ) a, ",
        "                 ( ",
        "                  SELECT MAX(nota_entrada) nota_entrada, ",
        "                         MAX(data_emissao) data_emissao ",
        "                    FROM talvo_mat.nota_entrada ns1, ",
        "                         talvo_ven.parametros r ",
        "                   WHERE r.codigo_empresa   = ns1.codigo_empresa ",
        "                     AND ns1.codigo_empresa = :empresa ",
        "                     AND ns1.especie        = r.especie ",
        "                     AND ns1.serie          = r.serie ",
        "                     AND ns1.origem         <> 'D' ",
        "                 ) b ",
        "        ), ",
        "        talvo_ven.parametros p ",
        "  WHERE p.codigo_empresa = :empresa ",
    };
}

// The company is bound as :CODIGO_EMPRESA here but as :empresa in ConsultaProximaNota.
std::vector<std::string> ConsultaParametros() {
    return {"SELECT * FROM TALVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
}

// An anonymous PL/SQL block, so the semicolons after the UPDATE and after END belong to the text.
// Marking an invoice twice leaves the same value, and an unknown key updates nothing without
// raising an error.
std::vector<std::string> BlocoMarcacao(const Consultas& c) {
    return {
        "BEGIN",
        " UPDATE " + TagOpcional(c.tagMarcacao, c.tagEspacada) + "TALVO_MAT.NOTA_ENTRADA ",
        "    SET USO_INTERNO = 'I' ",
        "  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; ",
        "END; ",
    };
}

} // namespace qk::invoice_print
