/*
 * Checks the prefixes of a ligature's heads and records how neighbouring heads relate, before
 * transform_heads takes over. build_ligature runs the passes in a fixed order: the first stores a
 * corrected prefix-set on each head, and the second reads it to work out context-info. The pes or
 * flexa event is held for one step.
 */
#include "gregorian-ligature-engraver.hh"

#include "gregorian-ligature.hh"
#include "grob.hh"
#include "international.hh"
#include "stream-event.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
using G = Gregorian_ligature;

// Checks FLAG of SET against REQUIRED and ALLOWED.
void
fix_prefix (int i, int &set, int required, int allowed, Grob *head)
{
  // A prefix that is required but not allowed is a mistake in the caller's masks, so it is
  // reported as a programming error and the set is left alone. The other two cases come from the
  // music and are corrected with a warning at the head.
  int const flag = 1 << i;
  char const *const name = G::prefix_names[i];
  if ((required & flag) && !(allowed & flag))
    programming_error ("min_set > max_set");
  else if ((set & flag) && !(allowed & flag))
    {
      head->warning (_f ("%s ignored", name));
      set &= ~flag;
    }
  else if (!(set & flag) && (required & flag))
    {
      head->warning (_f ("implied %s added", name));
      set |= flag;
    }
}

// Brings the set between the two masks. With set 101, required 001 and allowed 011 in binary, bit
// 2 is dropped and 001 remains.
void
fix_prefix_set (int &set, int required, int allowed, Grob *head)
{
  for (int i = 0; i < G::prefix_count; i++)
    fix_prefix (i, set, required, allowed, head);
}
} // namespace

void
Gregorian_ligature_engraver::listen_pes_or_flexa (Stream_event *ev)
{
  if (!pes_or_flexa_event_)
    pes_or_flexa_event_ = ev;
  else
    warn_reassign_event_ptr (*pes_or_flexa_event_, ev);
}

void
Gregorian_ligature_engraver::stop_translation_timestep ()
{
  Ligature_engraver::stop_translation_timestep ();
  // Left in place, the event would make one heard in the next step look like a duplicate.
  pes_or_flexa_event_ = nullptr;
}

int
Gregorian_ligature_engraver::fix_prefixes (Grob *head)
{
  int set = 0;
  // Bit i belongs to prefix_property (i) and is reported as prefix_names[i], so both must keep the
  // order of the G constants tested below.
  for (int i = 0; i < G::prefix_count; i++)
    if (scm_is_eq (head->internal_get_property (G::prefix_property (i)),
                   SCM_BOOL_T))
      set |= 1 << i;

  // Both masks are the set itself without ASCENDENS, so nothing but that bit can change:
  // DESCENDENS wins if both are given. AUCTUM wins over DEMINUTUM in the same way.
  if (set & G::DESCENDENS)
    fix_prefix_set (set, set & ~G::ASCENDENS, set & ~G::ASCENDENS, head);
  if (set & G::AUCTUM)
    fix_prefix_set (set, set & ~G::DEMINUTUM, set & ~G::DEMINUTUM, head);
  // From here on each test sees the set as the ones before left it, so order decides conflicts:
  // VIRGA with QUILISMA and PES_OR_FLEXA loses QUILISMA here, and the QUILISMA test no longer
  // applies.
  if (set & G::VIRGA)
    fix_prefix_set (set, G::VIRGA, G::VIRGA | G::PES_OR_FLEXA, head);
  if (set & G::QUILISMA)
    fix_prefix_set (set, G::QUILISMA, G::QUILISMA | G::PES_OR_FLEXA, head);
  if (set & G::ORISCUS)
    fix_prefix_set (set, G::ORISCUS, G::ORISCUS | G::PES_OR_FLEXA, head);
  if (set & G::STROPHA)
    fix_prefix_set (set, G::STROPHA, G::STROPHA | G::AUCTUM, head);
  // Under INCLINATUM, DEMINUTUM may stand without PES_OR_FLEXA; on its own it implies
  // PES_OR_FLEXA, which is added if absent.
  if (set & G::INCLINATUM)
    fix_prefix_set (set, G::INCLINATUM,
                    G::INCLINATUM | G::AUCTUM | G::DEMINUTUM, head);
  else if (set & G::DEMINUTUM)
    fix_prefix_set (set, G::DEMINUTUM | G::PES_OR_FLEXA,
                    G::DEMINUTUM | G::PES_OR_FLEXA, head);
  // The two may stand together and neither requires the other; all other prefixes are dropped.
  if (set & (G::CAVUM | G::LINEA))
    fix_prefix_set (set, 0, G::CAVUM | G::LINEA, head);
  return set;
}

void
Gregorian_ligature_engraver::check_and_fix_all_prefixes (
  std::vector<Grob_info> const &heads)
{
  for (Grob_info const &h : heads)
    if (Grob *head = h.grob ())
      set_property (head, "prefix-set", scm_from_int (fix_prefixes (head)));
}

void
Gregorian_ligature_engraver::provide_context_info (
  std::vector<Grob_info> const &heads)
{
  // A head's info is complete only when the next head has been read, so writing lags one head
  // behind. For steps 0, 2, 1 with PES_OR_FLEXA on the last two, the first gets PES_BOTTOM, the
  // second PES_TOP and FLEXA_FIRST, the third FLEXA_SECOND.
  Grob *prev = nullptr;
  int prev_steps = 0;
  int prev_set = 0;
  int prev_info = 0;
  for (Grob_info const &h : heads)
    {
      Grob *head = h.grob ();
      if (!head)
        continue;
      int const steps = ligature_head_steps (head);
      int const set = ligature_int_property (head, vo_symbol2scm ("prefix-set"));
      int info = 0;
      if (set & G::PES_OR_FLEXA)
        {
          if (!prev)
            head->warning (_ ("cannot apply `\\~' on first head of ligature"));
          else if (steps > prev_steps)
            {
              prev_info |= G::PES_BOTTOM;
              info |= G::PES_TOP;
            }
          else if (steps < prev_steps)
            {
              prev_info |= G::FLEXA_FIRST;
              info |= G::FLEXA_SECOND;
            }
          else
            head->warning (
              _ ("cannot apply `\\~' on heads with identical pitch"));
        }
      if (prev_set & G::DEMINUTUM)
        info |= G::AFTER_DEMINUTUM;
      if (prev)
        set_property (prev, "context-info", scm_from_int (prev_info));
      prev = head;
      prev_steps = steps;
      prev_set = set;
      prev_info = info;
    }
  // The last head has no successor to trigger its write inside the loop. prev is null if there was
  // no head at all.
  if (prev)
    set_property (prev, "context-info", scm_from_int (prev_info));
}

void
Gregorian_ligature_engraver::build_ligature (
  Spanner *ligature, std::vector<Grob_info> const &heads)
{
  check_and_fix_all_prefixes (heads);
  provide_context_info (heads);
  transform_heads (ligature, heads);
}
