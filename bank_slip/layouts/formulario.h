#pragma once
// The four slip forms, each built from its description file (formularios/*.txt) into a report of
// the report engine: bands, rules, labels, memos, pictures and cutting lines at the positions,
// sizes, fonts and captions the description gives.
//
//   FormularioBoleto f = CriarFormulario(Formulario::Boleto);
//   f.Rotulo("txtNossoNumero")->SetCaption("123");
//   ReportPages paginas = f.relatorio->Prepare();
//
// A description line names one control (see the header of formularios/boleto.txt). The reader
// checks every line: an unknown kind, a missing or bad number, a name used twice or a control
// outside any band stops with the line's number, so a layout mistake shows at once.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "platform/report/report.h"

namespace qk::bank_slip::layouts {

enum class Formulario { Boleto, BoletoSemRegistro, Boleto104, Boleto021 };

// "TBoleto", "TBoletoSemRegistro", "TBoleto104", "TBoleto021".
QString NomeFormulario(Formulario f);
// The description text compiled into the program.
QString DescricaoFormulario(Formulario f);

struct FormularioBoleto {
    Formulario tipo = Formulario::Boleto;
    QString nome;
    std::unique_ptr<qk::report::Report> relatorio;
    QStringList preenchidos;                 // controls the filling sets, in description order
    std::map<QString, QString> logos;        // logo image -> bank code of its picture
    // Where each band starts on the page as designed (units), by band name.
    std::map<QString, double> topoProjetado;
    QHash<QString, qk::report::ReportControl*> indice;   // every control by name

    qk::report::ReportControl* Controle(const QString& nome) const;   // throws when there is none
    qk::report::ReportLabel* Rotulo(const QString& nome) const;
    qk::report::ReportMemo* Memo(const QString& nome) const;
    qk::report::ReportImage* Imagem(const QString& nome) const;
    bool Tem(const QString& nome) const { return indice.contains(nome); }
    qk::report::ReportBand* Banda(const QString& nome) const;
};

// One line per control, in band and drawing order: "band | control | caption or memo lines joined
// by " / " | printed or not" ("sim"/"não"); pictures show "[imagem]" or "[vazia]".
QString DespejarControles(const FormularioBoleto& f);

// Builds a form from a description text; throws qk::Exception naming the line on a mistake.
FormularioBoleto MontarFormulario(const QString& descricao, Formulario tipo = Formulario::Boleto);
// Builds one of the four forms from its compiled description, logos in place.
FormularioBoleto CriarFormulario(Formulario f);

} // namespace qk::bank_slip::layouts
