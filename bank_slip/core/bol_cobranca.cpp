/*
 * Turns a batch of titles into a remittance file, reads a return file back into titles and lists a
 * batch as a text report. Writing has two routes that share the rule lookup and the byte encoding:
 * TBolCobranca::GerarRemessa builds all lines in memory before writing, while RemessaEmFluxo
 * writes the lines of one title at a time and keeps the file only if Terminar succeeds. Reading
 * decodes the text to UTF-8, takes the bank and layout from the first line and lets that bank's
 * rule fill Titulos. The report is a header followed by a block per title, so the two parts can
 * also be produced separately.
 */
#include "bank_slip/core/bol_cobranca.h"

#include <cmath>
#include <filesystem>
#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/retorno_cnab.h"
#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/quoting.h"
#include "platform/core/text_lines.h"
#include "platform/core/utf8.h"

namespace qk::bank_slip {

namespace {

// Shared by remittance and return lookups when the bank has no rule at all; LocalizarRegra puts
// the bank code in place of %s. A rule that exists but lacks the operation gets the other message
// each caller passes.
const char kMsgSemRegraArquivos[] = "Processamento de arquivos remessa / retorno para o banco %s não está disponível";

// UTF-16 text (after its byte-order mark) to UTF-8.
std::string Utf16ToUtf8(std::string_view b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    // Joins two bytes into one 16-bit unit in the file's byte order: bytes 41 00 give 0x0041 when
    // little-endian, and 00 41 give the same when big-endian. It reads b[i + 1], so the caller
    // must have checked that index.
    auto unit = [&](size_t i) -> char32_t {
        unsigned char x = static_cast<unsigned char>(b[i]), y = static_cast<unsigned char>(b[i + 1]);
        return bigEndian ? char32_t((x << 8) | y) : char32_t((y << 8) | x);
    };
    // The bound i + 1 drops an odd last byte instead of reading past the end.
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        char32_t cp = unit(i);
        // Characters above U+FFFF come as a high and a low surrogate. The i + 3 test makes sure
        // the second unit is complete before it is read; a high surrogate without a partner goes
        // on as a single unit.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < b.size()) {
            char32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                // Ten bits come from each half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra i += 2 then skips the low half, which would otherwise be read
                // again as a character of its own.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        qk::utf8::Append(out, cp);
    }
    return out;
}

// Return files: a UTF-8 or UTF-16 byte-order mark selects that encoding, anything else is Windows-1252.
std::string DecodificarRetorno(std::string bytes) {
    // The bytes FF FE mark little-endian and FE FF big-endian. These tests come before the others
    // because UTF-16 text holds bytes that mean nothing as single-byte text; substr(2) leaves the
    // mark itself out of the first line.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return Utf16ToUtf8(std::string_view(bytes).substr(2), false);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF)
        return Utf16ToUtf8(std::string_view(bytes).substr(2), true);
    if (qk::utf8::IsAscii(bytes)) return bytes;   // the same in every encoding (moved, not copied)
    return qk::DecodeTextFile(bytes);
}

// A text of blanks counts as empty, so the report leaves out its line just as for a field never
// filled.
bool EmBranco(const std::string& s) { return qk::Trim(s).empty(); }

std::string Data(TDateTime d, const qk::TFormatSettings& fs) { return qk::FormatDateTime(fs.ShortDateFormat, d, fs); }

// The whole part of a TDateTime is the day and the fraction is the time of day: 45000.5 prints the
// date and noon, 45000.0 only the date. A time of exactly midnight is therefore not shown.
std::string DataHora(TDateTime d, const qk::TFormatSettings& fs) {
    std::string r = Data(d, fs);
    if (d - std::floor(d) != 0) r += " " + qk::FormatDateTime(fs.LongTimeFormat, d, fs);
    return r;
}

// The result points to a string literal, so callers need not free or copy it. A value without a
// case of its own gets the default text, so a new occurrence type still prints, but needs a case
// here to be named.
const char* TextoOcorrencia(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaRegistrar: return "Registrar o título no banco";
    case toRemessaBaixar: return "Baixar o título no banco";
    case toRemessaDebitarEmConta: return "Debitar em conta";
    case toRemessaConcederAbatimento: return "Conceder abatimento";
    case toRemessaCancelarAbatimento: return "Cancelar abatimento";
    case toRemessaConcederDesconto: return "Conceder desconto";
    case toRemessaCancelarDesconto: return "Cancelar desconto";
    case toRemessaAlterarVencimento: return "Alterar vencimento";
    case toRemessaProtestar: return "Protestar o título";
    case toRemessaCancelarInstrucaoProtesto: return "Cancelar instrução de protesto";
    case toRemessaDispensarJuros: return "Dispensar juros";
    case toRemessaAlterarNomeEnderecoSacado: return "Alterar nome e endereço do sacado";
    case toRemessaOutrasOcorrencias: return "Outras ocorrências de remessa";
    case toRetornoRegistroConfirmado: return "Registro do título foi confirmado";
    case toRetornoRegistroRecusado: return "Registro do título foi recusado";
    case toRetornoComandoRecusado: return "Comando recusado";
    case toRetornoLiquidado: return "O título foi liquidado";
    case toRetornoBaixado: return "O título foi baixado";
    case toRetornoRecebimentoInstrucaoBaixar: return "Recebimento de instrução para baixar título";
    case toRetornoBaixaOuLiquidacaoEstornada: return "Baixa / liquidação estornada";
    case toRetornoTituloEmSer: return "Título em ser";
    case toRetornoRecebimentoInstrucaoConcederAbatimento: return "Recebimento de instrução para conceder abatimento";
    case toRetornoAbatimentoConcedido: return "Abatimento concedido";
    case toRetornoRecebimentoInstrucaoCancelarAbatimento: return "Recebimento de instrução para cancelar abatimento";
    case toRetornoAbatimentoCancelado: return "Abatimento cancelado";
    case toRetornoRecebimentoInstrucaoConcederDesconto: return "Recebimento de instrução para conceder desconto";
    case toRetornoDescontoConcedido: return "Desconto concedido";
    case toRetornoRecebimentoInstrucaoCancelarDesconto: return "Recebimento de instrução para cancelar desconto";
    case toRetornoDescontoCancelado: return "Desconto cancelado";
    case toRetornoRecebimentoInstrucaoAlterarDados: return "Recebimento de instrução para alterar dados";
    case toRetornoDadosAlterados: return "Dados alterados";
    case toRetornoRecebimentoInstrucaoAlterarVencimento: return "Recebimento de instrução para alterar vencimento";
    case toRetornoVencimentoAlterado: return "Vencimento alterado";
    case toRetornoRecebimentoInstrucaoProtestar: return "Recebimento de instrução para protestar título";
    case toRetornoProtestado: return "Título protestado";
    case toRetornoRecebimentoInstrucaoSustarProtesto: return "Recebimento de instrução para sustar protesto";
    case toRetornoProtestoSustado: return "Protesto sustado";
    case toRetornoDebitoEmConta: return "Debitado em conta";
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado: return "Recebimento de instrução para alterar nome do sacado";
    case toRetornoNomeSacadoAlterado: return "Nome do sacado alterado";
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado: return "Recebimento instrução para alterar endereço do sacado";
    case toRetornoEnderecoSacadoAlterado: return "Endereço do sacado alterado";
    case toRetornoEncaminhadoACartorio: return "Título encaminhado para cartório";
    case toRetornoRetiradoDeCartorio: return "Título retirado do cartório";
    case toRetornoRecebimentoInstrucaoDispensarJuros: return "Recebimento de instrucão para dispensar juros";
    case toRetornoJurosDispensados: return "Juros dispensados";
    case toRetornoManutencaoTituloVencido: return "Manutenção de título vencido";
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca: return "Recebimento de instrução para alterar tipo de cobrança";
    case toRetornoTipoCobrancaAlterado: return "Tipo de cobrança alterado";
    case toRetornoDespesasProtesto: return "Despesas com protesto";
    case toRetornoDespesasSustacaoProtesto: return "Despesas com sustação de protesto";
    case toRetornoProtestoOuSustacaoEstornado: return "Protesto ou sustação estornado";
    case toRetornoDebitoTarifas: return "Débito de tarifas";
    case toRetornoOutrasOcorrencias: return "Outra ocorrência de retorno";
    default: return "Outra ocorrência não identificada";
    }
}

// Appends one to three lines: the name line always, the address and bank lines only when there is
// something to show. The kind of registration selects the mask, in groups of 3-3-3-2 for a CPF
// (12345678909 as 123.456.789-09) and 2-3-3-4-2 for a CNPJ; other kinds print the number as
// stored.
void BlocoPessoa(std::vector<std::string>& r, const TBolPessoa& p) {
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        r.push_back(" Nome / CPF      : " + p.Nome + " / " + AplicarMascara("!###\\.###\\.###\\-##;0; ", p.NumeroCPFCGC));
        break;
    case tiPessoaJuridica:
        r.push_back(" Nome / CNPJ     : " + p.Nome + " / " +
                    AplicarMascara("!##\\.###\\.###\\/####\\-##;0; ", p.NumeroCPFCGC));
        break;
    default:
        r.push_back(" Nome / Inscrição: " + p.Nome + " / " + p.NumeroCPFCGC);
        break;
    }
    const TBolEndereco& e = p.Endereco;
    // The parts are joined just to test them together: one filled part is enough to print the
    // whole line, and the separators around the empty parts stay.
    if (!EmBranco(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado() + e.CEP()))
        r.push_back(" Endereço        : " + e.Rua + " " + e.Numero + " " + e.Complemento + " - " + e.Bairro + " - " +
                    e.Cidade + " - " + e.Estado() + " - " + AplicarMascara("#####\\-##;0; ", e.CEP()));
    const TBolContaBancaria& c = p.ContaBancaria;
    // Only the bank code decides whether this line appears; an account with a branch and number
    // but no bank code is left out.
    if (!EmBranco(c.Banco.Codigo()))
        r.push_back(" Banco/Ag./Conta : " + c.Banco.Codigo() + "-" + c.Banco.Digito() + " - " + c.Banco.Nome() + " / " +
                    qk::Trim(c.CodigoAgencia) + " / " + qk::Trim(c.NumeroConta) + "-" + qk::Trim(c.DigitoConta));
}

} // namespace

namespace {

const char kMsgSemTitulosRemessa[] = "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia";

// Finds the rule by the first title's bank; the banks of later titles are not compared here. A
// batch not marked as a remittance becomes tmRemessa, while tmRemessaTeste is kept so that a test
// file stays one. The change is made before the lookup, so it remains even if the lookup raises.
std::unique_ptr<BankRule> RegraDaRemessa(TBolCobranca& c, const TBolTitulo& primeiro) {
    if (c.TipoMovimento != tmRemessa && c.TipoMovimento != tmRemessaTeste) c.TipoMovimento = tmRemessa;
    return LocalizarRegra(CodigoBancoTitulo(primeiro), Operacao::GerarRemessa, kMsgSemRegraArquivos,
                          "A geração de arquivo remessa para o banco %s não está disponível");
}

// The lines as the file holds them: Windows-1252, CR LF after every line.
void BytesDaRemessa(const std::vector<std::string>& linhas, std::string& bytes) {
    // Appends to bytes without clearing it, so the caller decides where the text starts. Pure
    // ASCII lines are identical in both encodings and skip the conversion.
    for (const auto& l : linhas) {
        bytes += qk::utf8::IsAscii(l) ? l : qk::Utf8ToCp1252(l);
        bytes += "\r\n";
    }
}

} // namespace

bool TBolCobranca::GerarRemessa() {
    // Must come before the rule lookup, which reads Titulos[0].
    if (Titulos.Count() == 0) throw qk::Exception(kMsgSemTitulosRemessa);
    auto regra = RegraDaRemessa(*this, Titulos[0]);
    std::vector<std::string> remessa;
    bool ok = regra->GerarRemessa(*this, remessa);
    // The lines become a file only when the rule answers true. On false, or if the rule raises,
    // nothing has been written to NomeArquivo by this method.
    if (ok) {
        size_t total = 0;
        // Reserves the size up front, with 2 bytes per line for CR LF: three ASCII lines of 400
        // need 1206. Accented letters take more bytes in UTF-8 than in Windows-1252, so for them
        // the sum is merely larger than needed.
        for (const auto& l : remessa) total += l.size() + 2;
        std::string bytes;
        bytes.reserve(total);
        BytesDaRemessa(remessa, bytes);
        qk::WriteFileBytes(NomeArquivo, bytes);
    }
    return ok;
}

RemessaEmFluxo::RemessaEmFluxo(TBolCobranca& lote) : lote_(lote) {}

// The writer goes first because it may use the rule, which has to outlive it. A file still open
// here was never committed, for instance after an error in the middle of a title, and is discarded
// rather than left half written.
RemessaEmFluxo::~RemessaEmFluxo() {
    escrita_.reset();
    if (arquivo_.isOpen()) arquivo_.cancelWriting();
}

// The first title fixes the rule and the writer for the whole file, so batch settings such as
// LayoutArquivo must be set before this call. If no rule is found, regra_ stays null and the next
// title tries the lookup again.
void RemessaEmFluxo::Titulo(TBolTitulo& t) {
    if (!regra_) {
        regra_ = RegraDaRemessa(lote_, t);
        escrita_ = regra_->RemessaPorTitulo(lote_);
        // A null writer means that the bank writes no file for this batch, which is not an error:
        // further titles are only counted.
        semArquivo_ = !escrita_;
    }
    // Counted even when no file is written, so that Terminar can tell a batch without titles,
    // which raises, from a batch without a file, which answers false.
    ++titulos_;
    if (semArquivo_) return;
    escrita_->Titulo(t, linhas_);
    Gravar();
}

bool RemessaEmFluxo::Terminar() {
    if (titulos_ == 0) throw qk::Exception(kMsgSemTitulosRemessa);
    // The order of the test matters: with semArquivo_ set there is no writer to call. When the
    // writer answers false, what earlier titles already wrote is cancelled as well.
    if (semArquivo_ || !escrita_->Terminar(linhas_)) {
        if (arquivo_.isOpen()) arquivo_.cancelWriting();
        return false;
    }
    Gravar();   // the closing lines (and the file, for a rule that wrote nothing before)
    // Only commit puts the finished file under its final name; until then the output is
    // provisional, so a failure on the way does not leave a partial file there.
    if (!arquivo_.commit()) throw qk::Exception("Erro ao gravar o arquivo " + qk::Quoted(lote_.NomeArquivo));
    return true;
}

// Opens the file on first use, then writes the pending lines and clears them, so memory holds the
// lines of one title and not of the file. Titulo calls this after each title, even when the writer
// appended nothing; the file is then opened and zero bytes are written.
void RemessaEmFluxo::Gravar() {
    if (!arquivo_.isOpen()) {
        arquivo_.setFileName(QString::fromStdString(lote_.NomeArquivo));
        // An empty name is refused before open is tried and gets the same message as a file that
        // cannot be created.
        if (lote_.NomeArquivo.empty() || !arquivo_.open(QIODevice::WriteOnly))
            throw qk::Exception("Não foi possível criar o arquivo " + qk::Quoted(lote_.NomeArquivo));
    }
    std::string bytes;
    BytesDaRemessa(linhas_, bytes);
    linhas_.clear();
    // write returns the number of bytes taken, or -1 on error, so comparing with the full size
    // catches both a failure and a short write.
    if (arquivo_.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw qk::Exception("Erro ao gravar o arquivo " + qk::Quoted(lote_.NomeArquivo));
}

bool TBolCobranca::LerRetorno() {
    // The file is checked and its bank's rule found before the titles are let go, so a file
    // that is refused leaves the batch's titles as they were.
    std::error_code ec;
    // With the error code argument, exists reports a failed lookup as false instead of throwing,
    // so an unreachable path also ends in the "não foi localizado" message.
    if (NomeArquivo.empty() || !std::filesystem::exists(NomeArquivo, ec))
        throw qk::Exception(Formatar("O arquivo %s não foi localizado", {NomeArquivo}));
    // The text is held once; the rule reads the lines as views into it.
    const std::string texto = DecodificarRetorno(qk::ReadFileBytes(NomeArquivo));
    // The views point into texto, which must stay alive and unchanged until the rule has finished;
    // it is const and lives to the end of the method.
    const LinhasRetorno linhas = qk::SplitLineViews(texto);
    // Fewer than three lines cannot hold a header, a record and a closing line. The answer is
    // false without an error, and nothing in the batch has changed yet.
    if (linhas.size() < 3) return false;

    const CabecalhoRetorno cabecalho = ReconhecerRetorno(linhas[0]);
    // Set before the checks below, and not put back by restaurar: after a refused file the batch
    // keeps the layout recognised in it. TipoMovimento is likewise kept once it has been set to
    // tmRetorno.
    LayoutArquivo = cabecalho.layout;
    if (cabecalho.layout == laOutro)
        throw qk::Exception(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    // Here the layout is known but the header lacks the mark of a collection return, so the
    // message can name the layout that was found.
    if (!cabecalho.marca)
        throw qk::Exception(NomeArquivo + " não é um arquivo de retorno de cobrança com layout " +
                            (cabecalho.layout == laCNAB240 ? "CNAB240" : "CNAB400"));
    const std::string banco(cabecalho.banco);
    TipoMovimento = tmRetorno;
    auto regra = LocalizarRegra(banco, Operacao::LerRetorno, kMsgSemRegraArquivos,
                                "O processamento de arquivo retorno do banco %s não está disponível");

    // What the rule refills; a rule that gives up (false or an error) leaves it as it was.
    TBolTituloList anteriores = std::move(Titulos);
    const int numeroAnterior = NumeroArquivo;
    const TDateTime dataAnterior = DataArquivo;
    auto restaurar = [&] {
        Titulos = std::move(anteriores);
        NumeroArquivo = numeroAnterior;
        DataArquivo = dataAnterior;
    };
    // A list that was moved from is valid but its content is not guaranteed, so it is cleared
    // explicitly; the rule must start with an empty list.
    Titulos.Clear();
    bool lido = false;
    try {
        lido = regra->LerRetorno(*this, linhas);
    } catch (...) {
        restaurar();
        throw;
    }
    if (!lido) restaurar();
    return lido;
}

std::vector<std::string> TBolCobranca::GerarRelatorio(const qk::TFormatSettings& fs) {
    std::vector<std::string> r = CabecalhoRelatorio(fs);
    for (const auto& pt : Titulos) LinhasRelatorio(*pt, r, fs);
    return r;
}

std::vector<std::string> TBolCobranca::CabecalhoRelatorio(const qk::TFormatSettings& fs) const {
    std::vector<std::string> r;
    const std::string igual(80, '=');
    r.push_back(igual);
    r.push_back("");
    r.push_back("Nome do arquivo  : " + NomeArquivo);
    r.push_back("Número do arquivo: " + std::to_string(NumeroArquivo));
    r.push_back("Data do arquivo  : " + DataHora(DataArquivo, fs));
    switch (LayoutArquivo) {
    case laCNAB240: r.push_back("Layout do arquivo: CNAB240"); break;
    case laCNAB400: r.push_back("Layout do arquivo: CNAB400"); break;
    default: r.push_back("Layout do arquivo: Outro"); break;
    }
    switch (TipoMovimento) {
    case tmRemessa: r.push_back("Tipo de movimento: Remessa"); break;
    case tmRetorno: r.push_back("Tipo de movimento: Retorno"); break;
    case tmRemessaTeste: r.push_back("Tipo de movimento: Remessa - Teste"); break;
    case tmRetornoTeste: r.push_back("Tipo de movimento: Retorno - Teste"); break;
    default: r.push_back("Tipo de movimento: Outro"); break;
    }
    r.push_back("");
    r.push_back(igual);
    return r;
}

// Appends one title's block to r, leaving earlier lines in place. Dates equal to 0 and amounts not
// above zero count as unset and get no line, except the document value, which is always printed.
void TBolCobranca::LinhasRelatorio(TBolTitulo& t, std::vector<std::string>& r, const qk::TFormatSettings& fs) {
    auto valor = [&](Currency v) { return FormatarValor(v, fs); };
    r.push_back("");
    r.push_back(std::string("Tipo ocorrência  : ") + TextoOcorrencia(t.TipoOcorrencia));
    if (!EmBranco(t.MotivoRejeicaoComando)) r.push_back("Motivo rejeição  : " + t.MotivoRejeicaoComando);
    if (!EmBranco(t.SeuNumero)) r.push_back("Seu número       : " + t.SeuNumero);
    if (!EmBranco(t.NossoNumero)) {
        std::string l = "Nosso número     : " + t.NossoNumero;
        // The check digit is calculated while printing, and only for accounts set to show it;
        // otherwise the number stands alone.
        if (t.Cedente->ContaBancaria->ImprimirDigitoBoleto == 1) l += "-" + t.CalcularDigitoNossoNumero();
        r.push_back(l);
    }
    if (!EmBranco(t.Carteira)) r.push_back("Carteira         : " + t.Carteira);
    if (!EmBranco(t.NumeroDocumento)) r.push_back("Número documento : " + t.NumeroDocumento);
    if (t.DataDocumento != 0) r.push_back("Data documento   : " + Data(t.DataDocumento, fs));
    if (t.DataVencimento != 0) r.push_back("Data vencimento  : " + Data(t.DataVencimento, fs));
    if (t.DataOcorrencia != 0) r.push_back("Data ocorrência  : " + Data(t.DataOcorrencia, fs));
    if (t.DataCredito != 0) r.push_back("Data crédito     : " + Data(t.DataCredito, fs));
    r.push_back("Valor documento  : " + valor(t.ValorDocumento));
    if (t.ValorDespesaCobranca > Currency()) r.push_back("Despesa cobrança : " + valor(t.ValorDespesaCobranca));
    if (t.DataAbatimento != 0) r.push_back("Abatimento até   : " + Data(t.DataAbatimento, fs));
    if (t.ValorAbatimento > Currency()) r.push_back("Valor abatimento : " + valor(t.ValorAbatimento));
    if (t.ValorDesconto > Currency()) {
        // The date changes the meaning shown: with one, the discount is listed as an amount per
        // day up to that date, without one as a single amount. Interest below follows the same
        // pattern.
        if (t.DataDesconto != 0) {
            r.push_back("Desconto até     : " + Data(t.DataDesconto, fs));
            r.push_back("Vr. desconto/dia : " + valor(t.ValorDesconto));
        } else {
            r.push_back("Valor desconto   : " + valor(t.ValorDesconto));
        }
    }
    if (t.ValorMoraJuros > Currency()) {
        if (t.DataMoraJuros != 0) {
            r.push_back("Juros a partir de: " + Data(t.DataMoraJuros, fs));
            r.push_back("Valor juros/dia  : " + valor(t.ValorMoraJuros));
        } else {
            r.push_back("Valor mora/juros : " + valor(t.ValorMoraJuros));
        }
    }
    if (t.ValorOutrosCreditos > Currency()) r.push_back("Outros acréscimos: " + valor(t.ValorOutrosCreditos));
    if (t.ValorIOF > Currency()) r.push_back("Valor IOF        : " + valor(t.ValorIOF));
    // Worked out from the title's amounts, not read from the file: 100.00 with a fee of 2.50 and
    // interest of 1.00 gives 98.50. ValorOutrasDespesas is subtracted although it has no line of
    // its own, and ValorIOF is listed above but takes no part in the sum.
    if (t.DataCredito != 0)
        r.push_back("Valor do crédito : " +
                    valor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto +
                          t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas));
    if (t.DataProtesto != 0) r.push_back("Protestar em     : " + Data(t.DataProtesto, fs));
    if (t.DataBaixa != 0) r.push_back("Baixar em        : " + Data(t.DataBaixa, fs));

    r.push_back("CEDENTE");
    BlocoPessoa(r, t.Cedente);
    if (!EmBranco(t.Cedente->CodigoCedente + t.Cedente->DigitoCodigoCedente))
        r.push_back(" Código cedente  : " + qk::Trim(t.Cedente->CodigoCedente) + "-" +
                    qk::Trim(t.Cedente->DigitoCodigoCedente));
    r.push_back("SACADO");
    BlocoPessoa(r, t.Sacado);

    std::string instrucoes;
    // All instructions go into one string joined by CR LF, so a single element of r may span
    // several printed lines; code that counts or numbers report lines must allow for that.
    for (size_t i = 0; i < t.Instrucoes.size(); ++i) {
        if (i) instrucoes += "\r\n";
        instrucoes += t.Instrucoes[i];
    }
    if (!EmBranco(instrucoes)) {
        r.push_back("<INSTRUÇÕES>     :");
        r.push_back(instrucoes);
    }
    r.push_back("");
    r.push_back(std::string(80, '-'));
}

} // namespace qk::bank_slip
