#include "host/formulario_nota_demo.h"

#include "platform/db/fields.h"

namespace qk::host {

FormularioNotaDemo::FormularioNotaDemo(db::Connection& conexao, double sequencial, const EscolhasFormulario& e) {
    banco_.SetDatabaseName("Data_Base");
    banco_.SetHandle(&conexao);
    notas_.Session = &sessao_;
    notas_.DatabaseName = "Data_Base";
    notas_.SQL().Add("SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA,");
    notas_.SQL().Add("       DECODE(:CLIENTE, -1, CODIGO_CLIENTE, :CLIENTE) CODIGO_CLIENTE,");
    notas_.SQL().Add("       DECODE(:TRANSPORTADORA, -1, SEQUENCIAL_TRANSPORTADORA, :TRANSPORTADORA) SEQUENCIAL_TRANSPORTADORA,");
    notas_.SQL().Add("       DECODE(:PROPRIEDADE, -1, NVL(ID_PROPRIEDADE_RURAL, 0), :PROPRIEDADE) ID_PROPRIEDADE_RURAL");
    notas_.SQL().Add("  FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL");
    notas_.ParamByName("CLIENTE").SetAsFloat(e.cliente);
    notas_.ParamByName("TRANSPORTADORA").SetAsFloat(e.transportadora);
    notas_.ParamByName("PROPRIEDADE").SetAsFloat(e.propriedade);
    notas_.ParamByName("SEQUENCIAL").SetAsFloat(sequencial);
    notas_.SetCachedUpdates(true);
    notas_.Open();
    notas_.First();
    if (!notas_.Eof()) propriedade_ = notas_.FieldByName("ID_PROPRIEDADE_RURAL").AsFloat();
}

} // namespace qk::host
