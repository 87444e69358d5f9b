// LQ011: a value by the day, or from any of several other sources. Each source has its own switch, and the concept is
// worth the sum of those that are on; three cap modes and the cost-centre source replace what came before them.
#pragma once

#include <string_view>

#include "policies/policy.hpp"

namespace kavro::rates {

class PerDayValue final : public StandardPolicy {
public:
    using StandardPolicy::StandardPolicy;

private:
    enum class Presence { worked, away_whole_period };

    void liquidar() override;
    bool is_eligible() const;
    bool passes_employee_filter() const;

    // Sources that count days.
    void vlr_def() const;
    Presence dias_netos();
    void dias() const;
    void tabla();
    Span counted_span() const;
    double busca_diasnetos(std::string_view day_types);
    void fit_to_calendar(Span& span);
    Presence ver_vac(Span& span) const;
    Presence glover_vac(Span& span) const;

    // Percentages.
    void porcent_sal() const;
    double percentage_base(const Text<12>& tpporcsal) const;
    double buscamin() const;
    double topedias(double daily, double limit, std::string_view day_types) const;
    void topemayor(double base, double threshold) const;
    double tope(double base, double percent) const;
    double topesal(double base, double fixed) const;
    void porcent_minimo() const;

    // One movement for each cost centre.
    void disparacpt() const;

    int february_days_ = 0;  // what February lacks to have 30 days, in the span last fitted to the calendar
};

}  // namespace kavro::rates
