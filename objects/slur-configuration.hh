#ifndef SLUR_CONFIGURATION_HH
#define SLUR_CONFIGURATION_HH

#include "bezier.hh"
#include "drul-array.hh"
#include "offset.hh"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Slur_score_state;

// One candidate curve of a slur with the demerits found so far.
class Slur_configuration
{
public:
  double score = 0.0;
  std::string score_card;
  Drul_array<Offset> attachments;
  Bezier curve;
  double height = 0.0;
  std::size_t index = static_cast<std::size_t> (-1);
  int next_scorer = 1;
  // Cards are written only for runs that show them.
  bool keeps_card = false;

  Slur_configuration () = default;
  static Slur_configuration *new_config (Drul_array<Offset> const &attachments,
                                         std::size_t index);

  bool done () const { return next_scorer > 4; }
  void run_next_scorer (Slur_score_state const &state);
  void add_score (double demerit, char const *name);
  void generate_curve (Slur_score_state const &state, double r_0,
                       double h_inf, std::vector<Offset> const &avoid);

  void score_slopes (Slur_score_state const &state);
  void score_edges (Slur_score_state const &state);
  void score_extra_encompass (Slur_score_state const &state);
  void score_encompass (Slur_score_state const &state);

  // Scorer steps since start-up.
  static std::int64_t score_count ();
};

// A before B when A has the greater score: a heap kept with it has the
// cheapest configuration on top.
struct Slur_configuration_less
{
  bool operator() (Slur_configuration const *a,
                   Slur_configuration const *b) const
  {
    return a->score > b->score;
  }
};

double fit_factor (Offset dz_unit, Offset dz_perp, double close_to_edge_length,
                   Bezier curve, Direction dir,
                   std::vector<Offset> const &avoid);
Bezier avoid_staff_line (Slur_score_state const &state, Bezier curve);

#endif // SLUR_CONFIGURATION_HH
