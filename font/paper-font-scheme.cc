// The fonts of output definitions, for Scheme.

#include "font-metric.hh"
#include "font-select.hh"
#include "modified-font-metric.hh"
#include "output-def.hh"
#include "pango-font.hh"
#include "vora-guile-macros.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <vector>

namespace
{
// The fonts of every size alist in TABLE, if it is a hash table (not an
// unbound variable).
void
collect_fonts (SCM table, std::vector<Font_metric *> *fonts)
{
  if (SCM_UNBNDP (table) || scm_is_false (scm_hash_table_p (table)))
    return;
  // The outer list pairs each key with a size alist, the inner one each size with a font. Inner
  // elements that are not pairs, and metrics of neither class, are passed over; a font listed
  // under two keys is collected twice.
  for (SCM a = vo_hash2alist (table); scm_is_pair (a); a = scm_cdr (a))
    for (SCM s = scm_cdar (a); scm_is_pair (s); s = scm_cdr (s))
      if (scm_is_pair (scm_car (s)))
        if (Font_metric *f = unsmob<Font_metric> (scm_cdar (s)))
          if (dynamic_cast<Modified_font_metric *> (f)
              || dynamic_cast<Pango_font *> (f))
            fonts->push_back (f);
}

// Ascending by serial(), so that the order does not hang on how the hash table happens to store
// its entries.
void
sort_by_creation (std::vector<Font_metric *> *fonts)
{
  std::sort (fonts->begin (), fonts->end (),
             [] (Font_metric *a, Font_metric *b) {
               return a->serial () < b->serial ();
             });
}
} // namespace

VO_DEFINE (vo_paper_get_font, "vo:paper-get-font", 2, 0, 0,
           (SCM def, SCM chain),
           "Find a font metric in output definition @var{def} satisfying "
           "the font-qualifiers in alist chain @var{chain}, and return it."
           "  (An alist chain is a list of alists, containing grob "
           "properties.)")
{
  Output_def *paper = vo_smob_arg<Output_def> (def, 1, __func__);
  Font_metric *font = select_font (paper, chain);
  // Scheme sees #f when the selection yields null.
  return font ? font->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_paper_fonts, "vo:paper-fonts", 1, 0, 0, (SCM def),
           "Return a list containing the fonts from output definition "
           "@var{def} (e.g. @code{\\paper}).")
{
  Output_def *paper = vo_smob_arg<Output_def> (def, 1, __func__);
  std::vector<Font_metric *> scaled;
  std::vector<Font_metric *> text;
  collect_fonts (paper->lookup_variable (vo_symbol2scm ("scaled-fonts")),
                 &scaled);
  collect_fonts (paper->lookup_variable (vo_symbol2scm ("pango-fonts")), &text);
  sort_by_creation (&scaled);
  sort_by_creation (&text);
  // Consing puts each font in front, which reverses both vectors: the text fonts come first, then
  // the scaled ones, each group with its highest serial leading. Scaled serials 1 and 4 with text
  // serials 2 and 3 give 3, 2, 4, 1.
  SCM result = SCM_EOL;
  for (Font_metric *f : scaled)
    result = scm_cons (f->self_cell (), result);
  for (Font_metric *f : text)
    result = scm_cons (f->self_cell (), result);
  return result;
}
