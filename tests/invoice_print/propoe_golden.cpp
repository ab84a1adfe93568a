// Writes what the layouts print now beside each golden capture that differs
// from it (or is missing): golden/<layout>_<name>.txt.proposed, for a person
// to compare with the golden file and, once every changed cell is checked
// against the layout's field table, to move in by hand. Never writes a golden
// file; removes a proposal that the program's output matches again.
// Run through scripts/propose-golden.
#include <QFile>

#include <iostream>

#include "platform/core/text_lines.h"
#include "tests/invoice_print/capturas_golden.h"

namespace qk::invoice_print::testing {

namespace {

void Propoe(const CapturaGolden& c, const std::string& obtido) {
    const std::string golden = ArquivoGolden(c), proposta = golden + ".proposed";
    if (QFile::exists(QString::fromStdString(golden)) && ReadFileBytes(golden) == obtido) {
        QFile::remove(QString::fromStdString(proposta));
        return;
    }
    WriteFileBytes(proposta, obtido);
    std::cout << "proposta: " << proposta << "\n";
}

} // namespace

TEST_F(CapturasGoldenTest, ProposeLayoutCaptures) { ImprimeDosLayouts(Propoe); }

TEST_F(CapturasGoldenTest, ProposeHostFormLayoutCaptures) { ImprimeComFormularios(Propoe); }

} // namespace qk::invoice_print::testing
