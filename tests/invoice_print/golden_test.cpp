// Every golden capture (capturas_golden.h) compared line by line with what
// the layouts print now. A difference fails; the golden file is never
// rewritten from here (scripts/propose-golden writes a proposal beside it).
#include <QFile>

#include "platform/core/text_lines.h"
#include "tests/invoice_print/capturas_golden.h"

namespace qk::invoice_print::testing {

namespace {

void ConfereComOGolden(const CapturaGolden& c, const std::string& obtido) {
    const std::string arquivo = ArquivoGolden(c);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(arquivo)))
        << "sem captura golden; scripts/propose-golden escreve a do programa atual ao lado, para conferir";
    const std::vector<std::string> esperado = SplitLines(ReadFileBytes(arquivo));
    const std::vector<std::string> linhas = SplitLines(obtido);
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
