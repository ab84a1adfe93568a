#pragma once
// Map from the columns of the datasets of bank-slip titles, beneficiaries,
// accounts and agreements to the JSON fields of the bank-slip registration API.
#include <string>
#include <utility>
#include <vector>

namespace qk::bank_slip::api_field_map {

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : NomeColunaDataSet(std::move(ANomeColunaDataSet)), NomeColunaAPI(std::move(ANomeColunaAPI)),
          TipoDoCampoJSON(ATipoDoCampoJSon) {}

    std::string NomeColunaDataSet;    // empty when no column supplies the value
    std::string NomeColunaAPI;
    TJSONTipoCampo TipoDoCampoJSON;
};

// An ordered list of (key, entry) pairs; keys may repeat (the empty key does).
class TListaCamposJSON {
public:
    void Add(std::string key, TDeDadosParaJSON entry) { items_.emplace_back(std::move(key), std::move(entry)); }
    int Count() const { return int(items_.size()); }
    const std::string& Key(int i) const { return items_.at(size_t(i)).first; }
    const TDeDadosParaJSON& Item(int i) const { return items_.at(size_t(i)).second; }
    // First entry under the key, or nullptr.
    const TDeDadosParaJSON* Find(const std::string& key) const;
    int IndexOf(const std::string& key) const;   // first index or -1

private:
    std::vector<std::pair<std::string, TDeDadosParaJSON>> items_;
};

// The five lists, built once on first use (in this order) and kept for the process.
const TListaCamposJSON& CamposTituloJSON();
const TListaCamposJSON& CamposImpressaoJSON();
const TListaCamposJSON& CamposCedenteJSON();
const TListaCamposJSON& CamposContaJSON();
const TListaCamposJSON& CamposConvenioJSON();

} // namespace qk::bank_slip::api_field_map
