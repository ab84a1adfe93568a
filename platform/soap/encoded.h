#pragma once
// rpc/encoded messages (SOAP 1.1 sections 5 and 7), for the port types
// registered without the document option. The call is an element named
// after the operation in the port type's namespace; each parameter is an
// unqualified accessor, in declared order, carrying its xsi:type; a record
// is a struct of unqualified accessors, an array a SOAP-encoded array
// (xsi:type="SOAP-ENC:Array", SOAP-ENC:arrayType="xsd:int[3]", items named
// "item"), an anyType value carries its own type.
//
// A reply is read by position, not by name: the result first (for an
// operation that has one), then the in-out and out parameters in declared
// order. Accessors that point elsewhere (href="#id") are followed to the
// body entry of that id; a missing target, a loop and too long a chain are
// contract errors, as are an accessor of another xsi:type than the member's
// and an array whose arrayType tells another count than it holds.
//
//   // request: the in and in-out parameters; reply: result, in-out, out
//   static const RecordType kApply{"urn:U_KVB-IKVB", "AS_ApplyUpdates", {…}};
//   static const RecordType kApplyReply{"urn:U_KVB-IKVB", "AS_ApplyUpdatesResponse", {…}};
//   std::string xml;
//   qk::soap::BuildRpcMessage(request, xml, {.encoding = port->encoding});
//   qk::soap::RecordPtr reply = qk::soap::ParseRpcResponse(body, kApplyReply, {}, err);
#include <string>

#include "platform/soap/wire.h"

namespace qk::soap {

// An envelope whose body holds `message` as an rpc/encoded struct named
// after its type (a request, or a response for tests and loopback servers).
std::optional<SoapError> BuildRpcMessage(const Record& message, std::string& xml, const WriteOptions& options = {});

// The reply's accessors, by position, into a new record of `responseType`.
// Every member of the type must have its accessor; a nil accessor marks a
// nillable member nil and is a contract error for any other. A SOAP fault
// is a Fault error.
RecordPtr ParseRpcResponse(const std::string& xml, const RecordType& responseType, const Limits& limits,
                           SoapError& error);

} // namespace qk::soap
