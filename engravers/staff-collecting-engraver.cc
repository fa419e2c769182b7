#include "context.hh"
#include "engraver.hh"

namespace
{
// stavesFound as a list; a value that is none counts as empty.
SCM
staves_found (Context *c)
{
  SCM const s = get_property (c, "stavesFound");
  return scm_ilength (s) >= 0 ? s : SCM_EOL;
}
} // namespace

// Keeps stavesFound: the running staff symbols below, the newest first.
class Staff_collecting_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Staff_collecting_engraver);

public:
  void acknowledge_staff_symbol (Grob_info info);
  void acknowledge_end_staff_symbol (Grob_info info);
};

Staff_collecting_engraver::Staff_collecting_engraver (Context *c)
  : Engraver (c)
{
}

void
Staff_collecting_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Staff_collecting_engraver, staff_symbol);
  VO_ADD_END_ACKNOWLEDGER (Staff_collecting_engraver, staff_symbol);
}

void
Staff_collecting_engraver::acknowledge_staff_symbol (Grob_info info)
{
  SCM const staves = staves_found (context ());
  set_property (context (), "stavesFound",
                scm_cons (info.grob ()->self_cell (), staves));
}

void
Staff_collecting_engraver::acknowledge_end_staff_symbol (Grob_info info)
{
  SCM const staves = staves_found (context ());
  // scm_delq copies up to the last occurrence; the read list may belong
  // to an enclosing context.
  set_property (context (), "stavesFound",
                scm_delq (info.grob ()->self_cell (), staves));
}

VO_ADD_TRANSLATOR (Staff_collecting_engraver, "",
                   "Maintain the @code{stavesFound} variable.",
                   "stavesFound ", "stavesFound ");
