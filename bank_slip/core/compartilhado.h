#pragma once
// A part of a title that many titles hold alike (the beneficiary of a batch, an empty payer
// account, the PIX settings) kept once and shared, copied only when one holder edits it.
//
//   const std::string& nome = titulo.Cedente->Nome;   // reading shares
//   titulo.Cedente.Editar().Nome = "OUTRO";            // this title's own copy from now on
//   lote.Titulos[1].Cedente = lote.Titulos[0].Cedente; // the two titles share one beneficiary
//
// Reading never copies, so a batch of titles made from one model keeps one beneficiary however
// often the bank rules read it; an edit through one title never shows in another. The value is
// owned by its holders together and freed with the last of them; an empty holder reads as the
// type's default value without holding anything.
#include <memory>

namespace qk::bank_slip {

template <class T>
class Compartilhado {
public:
    Compartilhado() = default;
    Compartilhado(const T& valor) : p_(std::make_shared<T>(valor)) {}   // NOLINT: a value converts

    // Replaces the value with a copy of `valor` held by this holder alone.
    Compartilhado& operator=(const T& valor) {
        p_ = std::make_shared<T>(valor);
        return *this;
    }

    const T& operator*() const { return p_ ? *p_ : Padrao(); }
    const T* operator->() const { return &**this; }
    operator const T&() const { return **this; }   // NOLINT: reads where a const T& is asked for

    // The value to change: copied first when another holder shares it.
    T& Editar() {
        if (!p_)
            p_ = std::make_shared<T>();
        else if (p_.use_count() > 1)
            p_ = std::make_shared<T>(*p_);
        return *p_;
    }

    // Whether the two hold the very same value (both empty counts as the same).
    bool CompartilhadoCom(const Compartilhado& o) const { return p_ == o.p_; }
    // Equal values, shared or not.
    bool operator==(const Compartilhado& o) const { return p_ == o.p_ || **this == *o; }

    // Holds `valor`: shares what `anterior` holds when that is equal, else a copy of its own.
    // Readers of files call it once per title so that titles naming the same party share it.
    void Reaproveitar(const T& valor, const Compartilhado& anterior) {
        if (*anterior == valor)
            *this = anterior;
        else
            *this = valor;
    }

private:
    static const T& Padrao() {
        static const T padrao{};
        return padrao;
    }

    std::shared_ptr<T> p_;
};

} // namespace qk::bank_slip
