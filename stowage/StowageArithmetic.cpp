#include "stowage/StowageArithmetic.h"

#include "platform/Error.h"
#include "platform/text/Checked.h"
#include "platform/text/Conversions.h"

#include <algorithm>
#include <stdexcept>

namespace velcaro::stowage {

using text::CheckedAdd;
using text::CheckedDiv;
using text::CheckedMul;
using text::CheckedSub;

std::optional<std::int32_t> LimiteImpilabile(std::int32_t altezzaMezzo,
                                             std::int32_t altezzaContenitore) {
    if (altezzaContenitore == 0)
        return std::nullopt;
    return CheckedDiv(altezzaMezzo, altezzaContenitore);
}

std::optional<std::int32_t> PerPiano(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                     std::int32_t o2) {
    if (p1 == 0 || p2 == 0)
        return std::nullopt;
    return CheckedMul(CheckedDiv(o1, p1), CheckedDiv(o2, p2));
}

std::optional<std::int32_t> ContaDislocazione(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                              std::int32_t o2, std::int32_t k) {
    const auto perPiano = PerPiano(p1, p2, o1, o2);
    if (!perPiano)
        return std::nullopt;
    return CheckedMul(*perPiano, k);
}

std::optional<pattern::Result> SchemaSaturo(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                            std::int32_t o2) {
    if (p1 == 0 || p2 == 0)
        return std::nullopt;
    const std::int32_t L = std::max(o1, o2);
    const std::int32_t W = std::min(o1, o2);
    const std::int32_t l = std::max(p1, p2);
    const std::int32_t w = std::min(p1, p2);
    if (w > 0 && W <= 0) {
        pattern::Result nothing;
        nothing.provenOptimal = true;
        nothing.proof = pattern::Proof::NothingFits;
        return nothing;
    }
    try {
        return pattern::Solve(L, W, l, w);
    } catch (const std::invalid_argument& e) {
        throw Error(e.what());
    }
}

std::optional<std::int32_t> ContaSatura(std::int32_t p1, std::int32_t p2, std::int32_t o1,
                                        std::int32_t o2, std::int32_t k) {
    const auto schema = SchemaSaturo(p1, p2, o1, o2);
    if (!schema)
        return std::nullopt;
    return CheckedMul(schema->count, k);
}

std::int32_t LivelliPallet(std::int32_t altezzaMezzo, std::int32_t altezzaPalletCarico) {
    if (altezzaPalletCarico == 0)
        throw Error("L'ALTEZZA del PALLET carico è zero:\r"
                    "impossibile calcolare quanti Pallet si impilano nel Mezzo.\r"
                    "Impostare prima un'altezza maggiore di zero.");
    return CheckedDiv(altezzaMezzo, altezzaPalletCarico);
}

std::int32_t AltezzaMassimaPallet(std::int32_t altezzaMezzo) {
    return CheckedSub(altezzaMezzo, kLuceCarrellista);
}

std::int32_t StratiPallet(std::int32_t altezzaPalletCarico, std::int32_t altezzaPallet,
                          std::int32_t altezzaContenitore) {
    if (altezzaContenitore == 0)
        throw Error("L'ALTEZZA del CONTENITORE è zero:\r"
                    "impossibile calcolare il N° di Piani del Pallet.\r"
                    "Correggere il Contenitore in Tabella CONTENITORI.");
    return CheckedDiv(CheckedSub(altezzaPalletCarico, altezzaPallet), altezzaContenitore);
}

std::int32_t ContenitoriPallet(std::int32_t strati, std::int32_t perStrato) {
    return CheckedMul(strati, perStrato);
}

std::int32_t CaricoPallet(std::int32_t contenitori, std::int32_t pesoLordo) {
    return CheckedMul(contenitori, pesoLordo);
}

quantities::Semaforo SemaforoCarico(std::int32_t carico, std::int32_t portataMassima) {
    return carico > portataMassima ? quantities::Semaforo::Rosso : quantities::Semaforo::Verde;
}

std::int32_t ContenitoriStivati(std::int32_t unita, std::int32_t contenitoriPerUnita) {
    return CheckedMul(unita, contenitoriPerUnita);
}

std::int32_t PezziStivati(std::int32_t pezziPerContenitore, std::int32_t contenitori) {
    return CheckedMul(pezziPerContenitore, contenitori);
}

std::int32_t PesoCarico(std::int32_t pesoUnita, std::int32_t caricoUnita, std::int32_t unita) {
    return CheckedMul(CheckedAdd(pesoUnita, caricoUnita), unita);
}

double VolumeCarico(std::int32_t unita, std::int32_t larghezza, std::int32_t lunghezza,
                    std::int32_t altezza) {
    const double v = (larghezza / 1000.0) * (lunghezza / 1000.0) * (altezza / 1000.0);
    return unita * v;
}

std::int32_t SaturazioneMezzo(std::int32_t volumeCaricoMostrato, double volumeMezzo) {
    if (volumeMezzo == 0)
        throw Error("Il VOLUME del MEZZO di TRASPORTO è zero:\r"
                    "impossibile calcolare la SATURAZIONE del Mezzo.\r"
                    "Correggere le misure in Tabella AUTOMEZZI.");
    const double s = volumeCaricoMostrato / volumeMezzo * 100;
    // The gauge shows 0 to 100: a share beyond either end is shown at that end.
    return text::RoundToInt32(std::clamp(text::RoundHalfEven(s), 0.0, 100.0));
}

std::int32_t PezziPallet(std::int32_t pezziPerContenitore, std::int32_t contenitoriPallet) {
    return CheckedMul(pezziPerContenitore, contenitoriPallet);
}

std::int32_t AltezzaPila(std::int32_t impilati, std::int32_t altezzaUnita) {
    return CheckedMul(impilati, altezzaUnita);
}

std::optional<std::string> PilaOltreIlMezzo(std::int32_t impilati, std::int32_t altezzaUnita,
                                            std::int32_t altezzaMezzo, bool pallet) {
    const std::int32_t pila = AltezzaPila(impilati, altezzaUnita);
    if (pila <= altezzaMezzo)
        return std::nullopt;
    using text::IntToStr;
    return "Il carico supera l'altezza del Mezzo di Trasporto:\r" + IntToStr(impilati) +
           (pallet ? " PALLET" : " CONTENITORI") + " impilati da " + IntToStr(altezzaUnita) +
           " mm = " + IntToStr(pila) + " mm,\roltre i " + IntToStr(altezzaMezzo) +
           " mm del Mezzo.\rRidurre la Q.tà impilabile prima di confermare.";
}

std::optional<std::string> CaricoOltreLaPortata(std::int32_t caricoPallet,
                                                std::int32_t portataPallet) {
    if (caricoPallet <= portataPallet)
        return std::nullopt;
    using text::IntToStr;
    return "Il carico del PALLET supera la sua Portata Max:\r" + IntToStr(caricoPallet) +
           " Kg su " + IntToStr(portataPallet) +
           " Kg.\rRidurre il n° di Strati prima di confermare.";
}

} // namespace velcaro::stowage
