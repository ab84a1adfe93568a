/*
 * Builds the header, rural property and item statements of the forms that take their client from a
 * parameter instead of from the invoice. The form passed in selects tags, column names and joins,
 * and the pieces are appended in the order SQL needs: columns, tables, conditions. With a
 * property, the header takes the client's address data as parameters, the same seven items that
 * ConsultaPropriedade reads. The Prenvola items are derived from the goods statement in
 * consultas.cpp, so a change there reaches this form too.
 */
#include "invoice_print/consultas_cliente.h"

#include <algorithm>

#include "invoice_print/consultas.h"

namespace qk::invoice_print {

// The client is found by :CODIGO_CLIENTE alone and is not joined to the invoice, so the row can
// show a client other than the one stored with it. An unknown client code gives no row. Several
// columns change their name with the form, for example VALOR_ICMS for Prenvola and IMPOSTO_ICMS
// for the others, so the code that reads them has to know the form.
std::vector<std::string> ConsultaCabecalhoCliente(FormaCliente f, bool comPropriedade) {
    // Both Vaspurel forms share one header; they differ only in the item statement. A form
    // matching neither flag gets the untagged SELECT.
    const bool prenvola = f == FormaCliente::Prenvola, vaspurel = f == FormaCliente::Vaspurel || f == FormaCliente::VaspurelNovo;
    std::vector<std::string> l;
    // The blank after the number sign is a spelling that Tag in consultas.cpp cannot produce,
    // hence the literal text.
    if (vaspurel) l = {"SELECT /*PRG# 1688*/ ", "       NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"};
    else l = {prenvola ? "SELECT /*PRG #7653*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA," : "SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"};
    // The two dates come back as dates, whereas ConsultaCabecalho returns them already formatted
    // as text.
    const std::vector<std::string> nota = {
        "       NOTA_ENTRADA.NOTA_ENTRADA,",
        "       NOTA_ENTRADA.CODIGO_FORNECEDOR,",
        "       NOTA_ENTRADA.CODIGO_EMPRESA,",
        "       NOTA_ENTRADA.ESPECIE,",
        "       NOTA_ENTRADA.SERIE,",
        "       NOTA_ENTRADA.DATA_ENTRADA,",
        "       NOTA_ENTRADA.DATA_EMISSAO,",
        "       NOTA_ENTRADA.TOTAL_PRODUTOS,",
        "       NOTA_ENTRADA.VALOR_TOTAL,",
        "       NOTA_ENTRADA.OBSERVACOES observacoes_corpo,",
        "       NOTA_ENTRADA.DESCONTOS DESCONTO,",
        "       NOTA_ENTRADA.FRETE,",
        "       NOTA_ENTRADA.DESPESAS_ACESSORIAS,",
        "       NOTA_ENTRADA.USO_INTERNO,",
        "       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,",
        "       TRANSPORTADORA.UF UF_TRANSPORTADORA,",
        "       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,",
        "       TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
        "       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,",
        "       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
    };
    l.insert(l.end(), nota.begin(), nota.end());
    // The Vaspurel header has no carrier registration column at all; the other forms have it under
    // two different names.
    if (!vaspurel)
        l.push_back(prenvola ? "       TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA, "
                             : "       TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP, ");
    // TIPO_FRETE is the constant text '2' here and does not depend on the carrier, unlike in
    // ConsultaCabecalho.
    const std::vector<std::string> volumes = {
        "       (select sum(quantidade_und) from talvo_mat.item_entrada where sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,",
        "       NOTA_ENTRADA.ESPECIE_VOLUMES,",
        "       '2' TIPO_FRETE,",
        "       NOTA_ENTRADA.PESO_BRUTO,",
        "       NOTA_ENTRADA.PESO_LIQUIDO,",
        "       CLIENTE.CODIGO_CLIENTE,",
        "       E.NOME RAZAO_SOCIAL_CLIENTE,",
    };
    l.insert(l.end(), volumes.begin(), volumes.end());
    // Applies only when the address comes from the entity; with a property the column is
    // INSCRICAO_ESTADUAL_CLIENTE for every form.
    const std::string ie = prenvola ? "IE_CLIENTE" : "INSCRICAO_ESTADUAL_CLIENTE";
    // The parameters come straight back as columns, so the address is read from the result as in
    // the other branch. All seven have to be bound, and only in this case. CNPJ_PROPRIEDADE exists
    // only here. Name, document and phone still come from the entity.
    if (comPropriedade) {
        l.insert(l.end(), {"       :ENDERECO_CLIENTE ENDERECO_CLIENTE,", "       :BAIRRO_CLIENTE BAIRRO_CLIENTE,",
                           "       :INSCRICAO_ESTADUAL_CLIENTE INSCRICAO_ESTADUAL_CLIENTE,",
                           "       :CNPJ_PROPRIEDADE CNPJ_PROPRIEDADE,", "       :CIDADE_CLIENTE CIDADE_CLIENTE,",
                           "       :CEP_CLIENTE CEP_CLIENTE,", "       :UF_CLIENTE UF_CLIENTE,"});
    } else {
        // For an entity whose state is 'EX', the registration, postal code and state come out
        // empty, while street, district and city are kept.
        l.insert(l.end(), {"       E.ENDERECO ||' '|| E.NUMERO ENDERECO_CLIENTE, ", "       E.BAIRRO BAIRRO_CLIENTE, ",
                           "       DECODE(E.UF,'EX','',E.RG_INSCRICAO) " + ie + ", ", "       E.CIDADE CIDADE_CLIENTE, ",
                           "       DECODE(E.UF,'EX','',E.CEP) CEP_CLIENTE, ", "       DECODE(E.UF,'EX','',E.UF) UF_CLIENTE, "});
    }
    // Prenvola punctuates the document itself; the others print it as stored.
    l.push_back(prenvola ? "       TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_CLIENTE,"
                         : "       E.CPF_CNPJ CGC_CLIENTE,");
    // The IPI value ends the column list and so has no comma; a new column goes above it. The list
    // closes inside the WHERE clause, which lets the carrier condition be appended next.
    const std::vector<std::string> resto = {
        "       E.FONE FONE_CLIENTE,",
        "       E.TIPO_ENTIDADE TIPO_PESSOA,",
        "       TALVO_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
        "       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
        "       TALVO_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,",
        prenvola ? "       TALVO_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,"
                 : "       TALVO_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS,",
        prenvola ? "       TALVO_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI"
                 : "       TALVO_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI",
        "  FROM TALVO_MAT.NOTA_ENTRADA,",
        "       TALVO_FIN.CLIENTE,",
        "       TALVO_VEN.ENTIDADE E,",
        "       TALVO_MAT.NATUREZA_OPERACAO,",
        "       TALVO_VEN.TRANSPORTADORA",
        " WHERE CLIENTE.CODIGO_CLIENTE =  :CODIGO_CLIENTE",
        "   AND E.ID_ENTIDADE = CLIENTE.ID_ENTIDADE",
        "   AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = TALVO_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
        "   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ",
    };
    l.insert(l.end(), resto.begin(), resto.end());
    // The Vaspurel outer join keeps an invoice without a carrier, shown as 'O Mesmo'. The other
    // condition needs a carrier row: an invoice with carrier 3 uses 3 whatever the parameter
    // holds, one without uses 5 when :TRANSPORTADORA is 5, and if that is null or unknown the
    // header is empty. Only this second text contains :TRANSPORTADORA.
    if (vaspurel) {
        l.push_back("   AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+) ");
    } else {
        // The invoice's carrier, or the host form's when the invoice has none.
        l.insert(l.end(), {"   AND ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR ",
                           "         ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and (TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = :TRANSPORTADORA) ) ",
                           "       ) "});
    }
    return l;
}

// A missing district, city or state comes back as the word 'null' in letters, so testing these
// columns for SQL null finds nothing. Registration, CNPJ and postal code keep their real nulls.
// The outer joins keep a property whose postal code is not registered.
std::vector<std::string> ConsultaPropriedade() {
    return {
        "select /*PRG# 1688*/ PR.DESCRICAO endereco, ",
        " nvl(PR.bairro,'null') bairro, ",
        " PR.INSCRICAO_PRODUTOR, ",
        " PR.CNPJ, ",
        " nvl(C.DESCRICAO, 'null') cidade, ",
        " PR.cep, ",
        " nvl(C.uf, 'null') uf, ",
        " PR.id_propriedade_rural ",
        " from talvo_pec.propriedade_rural PR, talvo_fin.cep, talvo_fin.cidade C",
        " where PR.CEP = CEP.CEP(+)",
        "   and CEP.CODIGO_CIDADE = C.ID_CIDADE(+)",
        "   and PR.id_propriedade_rural  = :propriedade",
    };
}

std::vector<std::string> ConsultaItensCliente(FormaCliente f) {
    if (f == FormaCliente::Prenvola) {
        // The goods statement of the two-area form, every item of the invoice.
        std::vector<std::string> l = ConsultaBensServicos(7653, false);
        // The column line ends in a comma and the filter line has blanks after the name, so each
        // needs its own removal. Dropping the filter is what lets services in beside the goods.
        std::erase(l, "       M.TIPO_MATERIAL,");
        std::erase_if(l, [](const std::string& s) { return s.find("M.TIPO_MATERIAL ") != std::string::npos; });
        return l;
    }
    // The material's name is returned as NOME and the item's DETALHES are not used, unlike in the
    // Prenvola statement, whose column is DESCRICAO.
    std::vector<std::string> l = {
        f == FormaCliente::Pelmarosa ? "SELECT I.QUANTIDADE_UND," : "SELECT /*PRG# 1688*/ I.QUANTIDADE_UND,",
        "       I.UNIDADE_ENTRADA,",
        "       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
        "       I.VALOR_TOTAL,",
        "       M.CODIGO_MATERIAL,",
        "       M.NOME,",
        "       C.CODIGO_NCM,",
        "       I.CODIGO_SITUACAO_TRIBUTARIA,",
        "       0 DESCONTO,",
    };
    // Closes the column list, so the last entry of each variant has no comma. Only VaspurelNovo
    // reads the rate and value of the IPI.
    if (f == FormaCliente::VaspurelNovo)
        l.insert(l.end(), {"       I.ICMS ALIQUOTA_ICMS,", "       I.IPI ALIQUOTA_IPI,", "       I.VALOR_IPI "});
    else
        l.push_back(f == FormaCliente::Pelmarosa ? "       I.ICMS ALIQUOTA_ICMS " : "       I.ICMS ALIQUOTA_ICMS");
    // The classification hangs on the material itself here, not on the product as in the Prenvola
    // statement, so the two can give different NCM codes for one item.
    l.insert(l.end(), {"  FROM TALVO_MAT.ITEM_ENTRADA I,", "       TALVO_MAT.MATERIAL M,",
                       "       TALVO_FIS.CLASSIFICACAO_FISCAL C ", " WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL ",
                       "   AND I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ",
                       "   AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL ", " ORDER BY M.NOME "});
    return l;
}

} // namespace qk::invoice_print
