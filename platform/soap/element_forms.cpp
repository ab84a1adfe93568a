/*
 * Makes and caches element forms under one mutex, so concurrent first uses of a type get the same
 * form.
 */
#include "platform/soap/element_forms.h"

namespace qk::soap {

const RecordType& ElementForms::Of(const RecordType& type) {
    std::lock_guard lock(mutex_);
    // Types are told apart by address, so `type` must outlive this object.
    auto it = of_.find(&type);
    if (it != of_.end()) return *it->second;
    const RecordType& form = shape_ == Shape::Derived
                                 ? forms_.emplace_back(RecordType{type.ns, type.name, {}, &type})
                                 : forms_.emplace_back(RecordType{type.ns, type.name, type.members});
    of_[&type] = &form;
    return form;
}

const RecordType* ElementForms::Find(const RecordType& type) const {
    std::lock_guard lock(mutex_);
    auto it = of_.find(&type);
    return it == of_.end() ? nullptr : it->second;
}

} // namespace qk::soap
