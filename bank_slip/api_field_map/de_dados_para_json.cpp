/*
 * Builds five tables that tie list keys to dataset columns, API field names and JSON types, and
 * hands them out read-only. One constructor fills all five, so the first call to any accessor
 * builds the whole set and later calls return the same objects. The entries come in two shapes: in
 * the title and print lists a column leads to an API field, while in the other three the key
 * itself is the API field. Lookups by key are linear scans from the front.
 */
#include "bank_slip/api_field_map/de_dados_para_json.h"

namespace qk::bank_slip::api_field_map {

// Goes through IndexOf, so of several entries under one key it gives the earliest. The pointer
// aims into the list's vector: a later Add to the same list may reallocate the vector and leave
// the pointer dangling.
const TDeDadosParaJSON* TListaCamposJSON::Find(const std::string& key) const {
    int i = IndexOf(key);
    return i < 0 ? nullptr : &items_[size_t(i)].second;
}

int TListaCamposJSON::IndexOf(const std::string& key) const {
    // The comparison is exact, letter case included: in the title list "VALOR" gives 22, while
    // "valor" runs to the end and gives -1. Later entries under a repeated key can be reached by
    // position alone.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first == key) return int(i);
    return -1;
}

namespace {

struct Listas {
    TListaCamposJSON titulo, impressao, cedente, conta, convenio;

    // The order of the rows is the index order seen through Key and Item, so a row inserted in the
    // middle shifts the index of those after it.
    Listas() {
        // Title, payer and account fields: key and dataset column are the same text.
        struct C { const char* coluna; const char* api; TJSONTipoCampo tipo; };
        // VALOR is the one money field and hibrido the one boolean. Dates and the other amounts,
        // such as DESCONTO and MULTA, are typed as strings, so the type alone does not tell them
        // from plain text.
        static const C kTitulo[] = {
            {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
            {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
            {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
            {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
            {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
            {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
            {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
            {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
            {"BAIRRO", "SacadoEnderecoBairro", tpString},
            {"CEP", "SacadoEnderecoCep", tpString},
            {"CIDADE", "SacadoEnderecoCidade", tpString},
            {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
            {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
            {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
            {"UF", "SacadoEnderecoUf", tpString},
            {"NOME_CLIENTE", "SacadoNome", tpString},
            {"SacadoTelefone", "SacadoTelefone", tpString},
            {"SacadoCelular", "SacadoCelular", tpString},
            {"DATA_EMISSAO", "TituloDataEmissao", tpString},
            {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
            {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
            {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
            {"VALOR", "TituloValor", tpMoney},
            {"ACEITE_COBRANCA", "TituloAceite", tpString},
            {"TituloDocEspecie", "TituloDocEspecie", tpString},
            {"", "TituloCodDesconto", tpString},
            {"DATA_DESCONTO", "TituloDataDesconto", tpString},
            {"DESCONTO", "TituloValorDescontoTaxa", tpString},
            {"", "TituloCodDesconto2", tpString},
            {"", "TituloDataDesconto2", tpString},
            {"", "TituloValorDescontoTaxa2", tpString},
            {"", "TituloCodigoJuros", tpString},
            {"", "TituloDataJuros", tpString},
            {"", "TituloValorJuros", tpString},
            {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
            {"TituloDataMulta", "TituloDataMulta", tpString},
            {"MULTA", "TituloValorMultaTaxa", tpString},
            {"CODIGO_PROTESTO", "titulocodprotesto", tpString},
            {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
            {"", "TituloCodBaixaDevolucao", tpString},
            {"", "TituloPrazoBaixa", tpString},
            {"", "TituloSacadorAvalista", tpString},
            {"", "TituloSacadorAvalistaEndereco", tpString},
            {"", "TituloSacadorAvalistaCidade", tpString},
            {"", "TituloSacadorAvalistaCEP", tpString},
            {"", "TituloSacadorAvalistaUF", tpString},
            {"", "TituloInscricaoSacadorAvalista", tpString},
            {"", "TituloEmissaoBoleto", tpString},
            {"", "TituloCategoria", tpString},
            {"", "TituloPostagemBoleto", tpString},
            {"", "TituloCodEmissaoBloqueto", tpString},
            {"", "TituloOutrosAcrescimos", tpString},
            {"", "TituloInformacoesAdicionais", tpString},
            {"", "TituloInstrucoes", tpString},
            {"", "TituloParcela", tpString},
            {"", "TituloVariacaoCarteira", tpString},
            {"", "TituloCodigoReferencia", tpString},
            {"", "TituloTipoCobranca", tpString},
            {"hibrido", "hibrido", tpBoolean},
        };
        // The column goes in twice, as key and inside the entry: Find("VALOR") leads to the API
        // field TituloValor with type tpMoney.
        for (const C& c : kTitulo) titulo.Add(c.coluna, TDeDadosParaJSON(c.coluna, c.api, c.tipo));

        impressao.Add("TIPO_IMPRESSAO_PLUGBOLETO",
                      TDeDadosParaJSON("TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger));

        // The beneficiary, account and agreement lists carry the API field only in the key.
        struct K { const char* chave; TJSONTipoCampo tipo; };
        // These lists are searched by API field name, as in Find("CedenteEmail"), whereas the
        // title list is searched by column, as in Find("EMAIL_FINANCEIRO").
        static const K kCedente[] = {
            {"CedenteRazaoSocial", tpString}, {"CedenteNomeFantasia", tpString}, {"CedenteCPFCNPJ", tpString},
            {"CedenteEnderecoLogradouro", tpString}, {"CedenteEnderecoNumero", tpString},
            {"CedenteEnderecoComplemento", tpString}, {"CedenteEnderecoBairro", tpString},
            {"CedenteEnderecoCEP", tpString}, {"CedenteEnderecoCidadeIBGE", tpString},
            {"CedenteTelefone", tpString}, {"CedenteEmail", tpString},
        };
        // Branch, account and digits are strings, a type that can keep leading zeros; the two
        // flags are boolean.
        static const K kConta[] = {
            {"ContaCodigoBanco", tpString}, {"ContaAgencia", tpString}, {"ContaAgenciaDV", tpString},
            {"ContaNumero", tpString}, {"ContaNumeroDV", tpString}, {"ContaTipo", tpString},
            {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
            {"ContaValidacaoAtiva", tpBoolean}, {"ContaImpressaoAtualizada", tpBoolean},
        };
        // Conta and ConvenioDensidaDeRemessa are the integers here. ConvenioNumero and
        // ConvenioNumeroRemessa are strings in spite of their names.
        static const K kConvenio[] = {
            {"ConvenioNumero", tpString}, {"ConvenioDescricao", tpString}, {"ConvenioCarteira", tpString},
            {"ConvenioEspecie", tpString}, {"ConvenioPadraoCNAB", tpString},
            {"ConvenioReiniciarDiariamente", tpBoolean}, {"ConvenioNumeroRemessa", tpString},
            {"ConvenioUtilizaVan", tpBoolean}, {"Conta", tpInteger}, {"ConvenioDensidaDeRemessa", tpInteger},
            {"ConvenioApiId", tpString}, {"ConvenioApiKey", tpString}, {"ConvenioApiSecret", tpString},
            {"ConvenioEstacao", tpString}, {"ConvenioNossoNumeroBanco", tpBoolean},
        };
        // Code that walks these three lists must take the field name from Key(i) and use Item(i)
        // for the type alone.
        for (const K& k : kCedente) cedente.Add(k.chave, TDeDadosParaJSON("", "", k.tipo));
        for (const K& k : kConta) conta.Add(k.chave, TDeDadosParaJSON("", "", k.tipo));
        for (const K& k : kConvenio) convenio.Add(k.chave, TDeDadosParaJSON("", "", k.tipo));
    }
};

// The local static is constructed on the first call, and the language makes that thread-safe. It
// also avoids depending on the initialisation order of other static objects. If the constructor
// throws, the next call tries again.
const Listas& Todas() {
    static const Listas listas;
    return listas;
}

} // namespace

// The accessors return members of one static object, so the references stay valid until static
// objects are destroyed at program exit.
const TListaCamposJSON& CamposTituloJSON() { return Todas().titulo; }
const TListaCamposJSON& CamposImpressaoJSON() { return Todas().impressao; }
const TListaCamposJSON& CamposCedenteJSON() { return Todas().cedente; }
const TListaCamposJSON& CamposContaJSON() { return Todas().conta; }
const TListaCamposJSON& CamposConvenioJSON() { return Todas().convenio; }

} // namespace qk::bank_slip::api_field_map
