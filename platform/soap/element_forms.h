#pragma once
// Element forms of record types. A contract declares, beside each complex
// type, a global element of the same name and namespace; the run time
// registers a type of its own for it, after the record type, so that a
// lookup by name still yields the record type. A form is made at its first
// use and kept for the life of the program, one per record type.
//
//   static qk::soap::ElementForms forms(qk::soap::ElementForms::Shape::Derived);
//   module.RegisterRecordType(kCarga, &forms.Of(kCarga));
//   forms.Find(kCarga);   // the same form; nullptr for a type that has none yet
#include <deque>
#include <map>
#include <mutex>

#include "platform/soap/record.h"

namespace qk::soap {

class ElementForms {
public:
    enum class Shape {
        Derived,   // extends the record type and adds nothing
        Copy,      // the record type's members again, in a type of its own
    };
    explicit ElementForms(Shape shape) : shape_(shape) {}
    ElementForms(const ElementForms&) = delete;
    ElementForms& operator=(const ElementForms&) = delete;

    // The form of `type`, made now if it was not yet. Safe from any thread.
    const RecordType& Of(const RecordType& type);
    // The form once made; nullptr otherwise.
    const RecordType* Find(const RecordType& type) const;

private:
    Shape shape_;
    mutable std::mutex mutex_;
    std::deque<RecordType> forms_;   // stable addresses
    std::map<const RecordType*, const RecordType*> of_;
};

} // namespace qk::soap
