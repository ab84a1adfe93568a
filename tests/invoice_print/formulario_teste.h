#pragma once
// The host's invoice form for the layouts' tests: the invoice's row with
// cached updates on "Data_Base", with a client, carrier and rural property
// that a case may set apart from the invoice's own.
#include "invoice_print/formulario_nota.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"

namespace qk::invoice_print::testing {

class FormularioDeTeste : public FormularioNotaEntrada {
public:
    // -1: the invoice's own.
    explicit FormularioDeTeste(double seq, double cliente = -1, double transportadora = -1, double propriedade = -1) {
        notas_.DatabaseName = "Data_Base";
        notas_.SQL().Add("SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA,");
        notas_.SQL().Add("       DECODE(:C, -1, CODIGO_CLIENTE, :C) CODIGO_CLIENTE,");
        notas_.SQL().Add("       DECODE(:T, -1, SEQUENCIAL_TRANSPORTADORA, :T) SEQUENCIAL_TRANSPORTADORA,");
        notas_.SQL().Add("       DECODE(:P, -1, NVL(ID_PROPRIEDADE_RURAL, 0), :P) ID_PROPRIEDADE_RURAL");
        notas_.SQL().Add("  FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S");
        notas_.ParamByName("C").SetAsFloat(cliente);
        notas_.ParamByName("T").SetAsFloat(transportadora);
        notas_.ParamByName("P").SetAsFloat(propriedade);
        notas_.ParamByName("S").SetAsFloat(seq);
        notas_.SetCachedUpdates(true);
        notas_.Open();
        notas_.First();
        propriedade_ = notas_.Eof() ? 0 : notas_.FieldByName("ID_PROPRIEDADE_RURAL").AsFloat();
    }
    db::TDataSet& NotasEntrada() override { return notas_; }
    double IdPropriedadeRural() const override { return propriedade_; }

    db::TQuery notas_;
    double propriedade_ = 0;
};

} // namespace qk::invoice_print::testing
