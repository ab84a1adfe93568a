/*
 * Builds whole bank return files in memory as one string, which the benchmark writes to disk and
 * reads back. A record starts as blanks of its full width, gets its fields placed by column and is
 * appended with CR LF. Field values depend only on the title's index, so the same count gives the
 * same bytes on each run. Record numbers and trailer totals follow from the title count, so a new
 * kind of record means changing the reserve, the numbering and the trailers together.
 */
#include "bench/bank_slip/arquivos_retorno.h"

#include <cstdio>
#include <string_view>

namespace qk::bank_slip::banks::amostra {

namespace {

// A blank record of `largura` characters with fields placed at their 1-based positions.
class Registro {
public:
    explicit Registro(size_t largura) : texto_(largura, ' ') {}
    // Overwrites in place, so the record keeps its width as long as the value ends inside it:
    // Em(395, "000001") on 400 columns fills 395-400 exactly. A value running past the end would
    // lengthen the record. Where two fields overlap, the one placed later wins.
    Registro& Em(size_t posicao, std::string_view valor) {
        texto_.replace(posicao - 1, valor.size(), valor);
        return *this;
    }
    const std::string& Texto() const { return texto_; }

private:
    std::string texto_;
};

// n zero-filled to `largura` digits.
std::string Z(long long n, int largura) {
    // The width is a minimum, not a limit: Z(250, 5) gives "00250", while Z(123456, 5) keeps all
    // six digits. Hence the % 100000 on the segment numbers.
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", largura, n);
    return b;
}

void Linha(std::string& arquivo, const Registro& r) {
    arquivo += r.Texto();
    arquivo += "\r\n";
}

// Picked with i % 5, so the list and that modulus have to change together. One byte is one column,
// which holds only while the names stay plain ASCII.
const char* const kNomes[] = {"ACOUGUE SAO JOAO", "MERCADO CENTRAL LTDA", "SUPERMERCADO BOM PRECO",
                              "CASA DE CARNES IRMAOS RIBEIRO", "EMPORIO DA SERRA"};

} // namespace

std::string Retorno341(int titulos) {
    std::string f;
    // 402 is the 400 columns plus CR LF; the two extra records are the header and the trailer.
    f.reserve(size_t(titulos + 2) * 402);
    Linha(f, Registro(400)
                 .Em(1, "02RETORNO01COBRANCA")
                 .Em(27, "0123")
                 .Em(31, "00456789")
                 .Em(47, "FRIGORIFICO BOA CARNE LTDA")
                 .Em(77, "341BANCO ITAU S.A.")
                 .Em(95, "181226")
                 .Em(101, "01600")
                 .Em(109, "00057")
                 .Em(395, "000001"));
    for (int i = 0; i < titulos; ++i) {
        const long long valor = 10000 + i;
        // The header is record 1, so title i carries number i + 2: three titles are numbered 2, 3
        // and 4, and the trailer 5. Amounts are in cents, 10000 for title 0 being 100.00.
        Linha(f, Registro(400)
                     .Em(1, "10212345678000195012300456789")
                     .Em(38, "NF-" + std::to_string(100000 + i))
                     .Em(63, Z(i % 100000000, 8))
                     .Em(83, "109")
                     .Em(108, "I")
                     .Em(109, i % 3 == 0 ? "06" : "02")
                     .Em(111, "181226")
                     .Em(153, Z(valor, 13))
                     .Em(166, "341")
                     .Em(174, "01")
                     .Em(176, Z(250, 13))
                     .Em(215, Z(0, 13) + Z(0, 13) + Z(i % 7, 13))
                     .Em(254, Z(0, 13))
                     .Em(267, Z(i % 11, 13))
                     .Em(280, Z(0, 13))
                     .Em(296, "191226")
                     .Em(325, kNomes[i % 5])
                     .Em(395, Z(i + 2, 6)));
    }
    Linha(f, Registro(400).Em(1, "9201341").Em(395, Z(titulos + 2, 6)));
    return f;
}

std::string Retorno104Cnab240(int titulos) {
    std::string f;
    f.reserve(size_t(2 * titulos + 4) * 242);
    Linha(f, Registro(240)
                 .Em(1, "10400000")
                 .Em(18, "212345678000195")
                 .Em(33, "0000000000123456")
                 .Em(53, "012345")
                 .Em(59, "000000098766")
                 .Em(71, "4")
                 .Em(73, "FRIGORIFICO BOA CARNE LTDA")
                 .Em(103, "CAIXA ECONOMICA FEDERAL")
                 .Em(143, "218122026093000000043050"));
    Linha(f, Registro(240)
                 .Em(1, "10400011T0100030 20123456780001950000000000123456")
                 .Em(74, "FRIGORIFICO BOA CARNE LTDA")
                 .Em(184, "0000004318122026"));
    int registro = 0;
    for (int i = 0; i < titulos; ++i) {
        const long long valor = 10000 + i;
        // Title i takes number 2i + 1 here and 2i + 2 in the U that follows. The remainder holds
        // the number at five digits, so 100000 becomes 00000 and the segment letter stays in
        // column 14.
        Linha(f, Registro(240)
                     .Em(1, "10400013" + Z(++registro % 100000, 5) + "T " + (i % 3 == 0 ? "06" : "02"))
                     .Em(18, "012345000000098766 ")
                     .Em(37, "0000000000" + Z(1000000000LL + i, 10))
                     .Em(58, "1" + Z(i, 11))
                     .Em(74, "15012027")
                     .Em(82, Z(valor, 15))
                     .Em(97, "104")
                     .Em(133, "2012345678000195")
                     .Em(149, kNomes[i % 5])
                     .Em(199, Z(250, 15))
                     .Em(214, "0000000000"));
        // Repeats the occurrence code and the amount of the T just before it, so both halves of a
        // title agree.
        Linha(f, Registro(240)
                     .Em(1, "10400013" + Z(++registro % 100000, 5) + "U " + (i % 3 == 0 ? "06" : "02"))
                     .Em(18, Z(i % 11, 15) + Z(0, 15) + Z(i % 7, 15) + Z(0, 15))
                     .Em(78, Z(valor, 15) + Z(valor, 15) + Z(0, 15) + Z(0, 15))
                     .Em(138, "0000000019122026" + std::string("20122026")));
    }
    // The batch total includes the batch's own header and trailer, the file total also the two
    // file records: three titles give 8 here and 10 below.
    Linha(f, Registro(240).Em(1, "10400015").Em(18, Z(2 * titulos + 2, 6)));
    Linha(f, Registro(240).Em(1, "10499999").Em(18, "000001" + Z(2 * titulos + 4, 6)));
    return f;
}

} // namespace qk::bank_slip::banks::amostra
