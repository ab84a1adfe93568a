// Every golden capture (capturas_golden.h) compared line by line with what
// the layouts print now. A difference fails; the golden file is never
// rewritten from here (scripts/propose-golden writes a proposal beside it).
#include <QFile>

#include <regex>

#include "platform/core/text_lines.h"
#include "tests/invoice_print/capturas_golden.h"

namespace qk::invoice_print::testing {

namespace {

void ConfereComOGolden(const CapturaGolden& c, const std::string& obtido) {
    const std::string arquivo = ArquivoGolden(c);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(arquivo)))
        << "sem captura golden; scripts/propose-golden escreve a do programa atual ao lado, para conferir";
    std::vector<std::string> esperado = SplitLines(ReadFileBytes(arquivo));
    std::vector<std::string> linhas = SplitLines(obtido);
    // On the server SYSDATE is its running clock (the test's fixed clock is the
    // embedded file's): there every time of day is alike.
    if (qk::testing::OnServer()) {
        static const std::regex hora(R"(\b\d\d:\d\d:\d\d\b)");
        for (auto* v : {&esperado, &linhas})
            for (std::string& l : *v) l = std::regex_replace(l, hora, "hh:mm:ss");
    }
    EXPECT_EQ(linhas.size(), esperado.size());
    int diferentes = 0;
    for (size_t i = 0; i < std::min(linhas.size(), esperado.size()); ++i)
        if (linhas[i] != esperado[i]) {
            ++diferentes;
            EXPECT_EQ(linhas[i], esperado[i]) << "linha " << i + 1;
        }
    if (diferentes > 0 || linhas.size() != esperado.size())
        ADD_FAILURE() << "a impressão difere da captura golden; scripts/propose-golden escreve a atual ao lado "
                         "(.proposed), para conferir célula por célula";
}

} // namespace

TEST_F(CapturasGoldenTest, EveryLayoutMatchesItsGoldenCapture) { ImprimeDosLayouts(ConfereComOGolden); }

TEST_F(CapturasGoldenTest, EveryHostFormLayoutMatchesItsGoldenCapture) { ImprimeComFormularios(ConfereComOGolden); }

} // namespace qk::invoice_print::testing
