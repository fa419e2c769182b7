// Scores run through the iterators and the translators: every binary that
// links this folder renders scores for real.

#include "global-context.hh"
#include "score.hh"

namespace
{
Score_run const installed = set_score_run (translator_score_run);
} // namespace
