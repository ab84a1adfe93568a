/*
 * Defines the record types for bookings, container boarding and cargo rollover as constant tables
 * of members: name, kind, flags and, for nested records, the type they hold. QK_CONTRATO has these
 * objects built ahead of ordinary load-time objects, and within this file they are built from top
 * to bottom. Their constructors call DataContract, so the settings are first read no later than
 * this point and must be readable that early in the load.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Refers to BookingStatus, BookingPortage and BookingContainer before they are built. That works
// because only their addresses are taken; reading a nested type's members while this table is
// being made would see an object not yet constructed. Members of value kinds such as Int carry no
// flag, while strings and records are nillable. The order is not alphabetical, so do not sort it.
QK_CONTRATO const RecordType Booking{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Booking", {
    {"ProtocolReferenceIntegration", Kind::String, kNillable},
    {"ClientReference", Kind::String, kNillable},
    {"Reference", Kind::String, kNillable},
    {"ModeOfTransport", Kind::Int, 0},
    {"TypeOfTransport", Kind::Int, 0},
    {"Status", Kind::Record, kNillable, &BookingStatus},
    {"Portage", Kind::Record, kNillable, &BookingPortage},
    {"Container", Kind::Record, kNillable, &BookingContainer}}};
QK_CONTRATO const RecordType BookingContainer{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingContainer", {
    {"ContainerDetails", Kind::Record, kNillable, &BookingContainerDetails}}};
QK_CONTRATO const RecordType BookingContainerDetails{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingContainerDetails", {
    {"EmptyGate", Kind::DateTime, 0},
    {"TerminalName", Kind::String, kNillable},
    {"ContainerAtCY", Kind::DateTime, 0},
    {"ContainerNumber", Kind::String, kNillable},
    {"SealNumber", Kind::String, kNillable},
    {"EmptyGateInDestination", Kind::DateTime, 0}}};
QK_CONTRATO const RecordType BookingPortage{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortage", {
    {"Freight", Kind::Record, kNillable, &BookingPortageFreight},
    {"RoutingInformation", Kind::Record, kNillable, &BookingPortageRoutingInformation},
    {"CargoDetails", Kind::Record, kNillable, &BookingPortageCargoDetails}}};
QK_CONTRATO const RecordType BookingPortageCargoDetails{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortageCargoDetails", {
    {"TotalNumberOfPackages", Kind::Int, 0}}};
// Kinds here do not carry over to records with similar members: VoyageNo is a String and
// PortOfLoading names a port, whereas BookingPortageRoutingInformation has VoyageNo as Int and
// PortOfLoading as DateTime.
QK_CONTRATO const RecordType BookingPortageFreight{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortageFreight", {
    {"BookingDate", Kind::DateTime, 0},
    {"BookingNumber", Kind::Int, 0},
    {"Despachante", Kind::String, kNillable},
    {"PortOfLoading", Kind::String, kNillable},
    {"PortOfLoadingETS", Kind::DateTime, 0},
    {"PortOfDischargeETA", Kind::DateTime, 0},
    {"RevisionOfDeparture", Kind::DateTime, 0},
    {"Departure", Kind::DateTime, 0},
    {"RevisionArrival", Kind::DateTime, 0},
    {"FinalArrival", Kind::DateTime, 0},
    {"GateOutDestination", Kind::DateTime, 0},
    {"ShippingLineSCACCode", Kind::String, kNillable},
    {"OceanBLNo", Kind::String, kNillable},
    {"VoyageNo", Kind::String, kNillable},
    {"VesselName", Kind::String, kNillable},
    {"ShipmentMovement", Kind::Int, 0},
    {"CargoDeadline", Kind::DateTime, 0},
    {"DraftDeadline", Kind::DateTime, 0}}};
QK_CONTRATO const RecordType BookingPortageRoutingInformation{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortageRoutingInformation", {
    {"RoutingCode", Kind::Int, 0},
    {"VoyageNo", Kind::Int, 0},
    {"VesselName", Kind::String, kNillable},
    {"PortOfoadingLocation", Kind::String, kNillable},
    {"PortOfLoading", Kind::DateTime, 0},
    {"PortOfDischargLocation", Kind::String, kNillable},
    {"PortOfDischarge", Kind::DateTime, 0}}};
// Both branches are nillable and nothing in the table ties them to each other or to
// ShipmentStatus, so a reader has to allow for either, both or none being null.
QK_CONTRATO const RecordType BookingStatus{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingStatus", {
    {"ShipmentStatus", Kind::Int, 0},
    {"StatusMaritme", Kind::Record, kNillable, &BookingStatusMaritme},
    {"StatusAir", Kind::Record, kNillable, &BookingStatusAir}}};
QK_CONTRATO const RecordType BookingStatusAir{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingStatusAir", {
    {"StatusCode", Kind::String, kNillable},
    {"StatusDateTime", Kind::DateTime, 0},
    {"UTCTimeDifference", Kind::String, kNillable},
    {"StatusLocation", Kind::String, kNillable}}};
// The first four members match BookingStatusAir, but the two types are independent; a change to
// the common part has to be made in both.
QK_CONTRATO const RecordType BookingStatusMaritme{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingStatusMaritme", {
    {"StatusCode", Kind::String, kNillable},
    {"StatusDateTime", Kind::DateTime, 0},
    {"UTCTimeDifference", Kind::String, kNillable},
    {"StatusLocation", Kind::String, kNillable},
    {"StatusRemarks", Kind::String, kNillable}}};
// From here on members are optional too: strings and records may be absent or null, while
// ProtocoloCarga, an Int, may be absent but has no null form. Transbordo is an array, so its entry
// also gives the item name and the items' namespace, which is the Embarcador.Carga one and not
// that of this record.
QK_CONTRATO const RecordType CargaAtualizacaoRolagem{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaAtualizacaoRolagem", {
    {"Container", Kind::Record, kOptional | kNillable, &Container},
    {"Lacre1", Kind::String, kOptional | kNillable},
    {"Lacre2", Kind::String, kOptional | kNillable},
    {"Lacre3", Kind::String, kOptional | kNillable},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"PortoDestino", Kind::Record, kOptional | kNillable, &Porto},
    {"PortoOrigem", Kind::Record, kOptional | kNillable, &Porto},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"TerminalPortoDestino", Kind::Record, kOptional | kNillable, &TerminalPorto},
    {"TerminalPortoOrigem", Kind::Record, kOptional | kNillable, &TerminalPorto},
    {"Transbordo", Kind::RecordArray, kOptional | kNillable, &Transbordo, nullptr, "Transbordo", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"Viagem", Kind::Record, kOptional | kNillable, &Viagem}}};
// DataEmbarque is a String, unlike the DateTime members of the booking records, so this table does
// not impose a date format on it.
QK_CONTRATO const RecordType EmbarqueContainer{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "EmbarqueContainer", {
    {"CodigoIntegracaoContainer", Kind::String, kOptional | kNillable},
    {"DataEmbarque", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Status is a Boolean here but a nested record in Booking. Being optional, it can be missing,
// which is not the same as false.
QK_CONTRATO const RecordType RetornoBooking{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "RetornoBooking", {
    {"CodigoMensagem", Kind::Int, kOptional},
    {"Mensagem", Kind::String, kOptional | kNillable},
    {"ProtocoloReferencia", Kind::String, kOptional | kNillable},
    {"Status", Kind::Boolean, kOptional}}};

} // namespace qk::services::cargo
