#pragma once
// The catalogue's own dialogs and billing product behind the material detail
// form's grid commands and its tab "Faturamento". Each detail form gets the
// child queries the dialogs edit (unit conversions, equivalent units,
// suppliers, storage rows, observations) and the billing product; a command
// runs its dialog on them and then reads the form's grid again, keeping the
// row it worked on current. The billing switch asks before a product goes and
// leaves its delete to the material's save; the rights of the user and of the
// storage row's company disable the buttons they forbid.
//
//   RegistraDialogosDetalhe();   // once, when the library loads
namespace qk::catalogue {

void RegistraDialogosDetalhe();

} // namespace qk::catalogue
