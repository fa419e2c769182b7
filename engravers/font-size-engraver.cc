#include "context.hh"
#include "engraver.hh"

#include <cmath>

// Adds the context's fontSize to the font-size of the grobs made here.
class Font_size_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Font_size_engraver);

public:
  void process_music ();
  void acknowledge_font (Grob_info info);

private:
  double size_ = 0.0;
};

Font_size_engraver::Font_size_engraver (Context *c) : Engraver (c) {}

void
Font_size_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Font_size_engraver, font);
}

void
Font_size_engraver::process_music ()
{
  SCM const size = get_property (this, "fontSize");
  // An infinite or NaN step would give every glyph a NaN magnification.
  size_ = scm_is_real (size) ? scm_to_double (size) : 0.0;
  if (!std::isfinite (size_))
    size_ = 0.0;
}

void
Font_size_engraver::acknowledge_font (Grob_info info)
{
  if (size_ == 0.0 || info.context () != context ())
    return;
  SCM const own = get_property (info.grob (), "font-size");
  double const base = scm_is_real (own) ? scm_to_double (own) : 0.0;
  set_property (info.grob (), "font-size", vo_from_double (base + size_));
}

VO_ADD_TRANSLATOR (Font_size_engraver,
                   /* create */ "",
                   /* desc */ "Put @code{fontSize} into @code{font-size} grob"
                              " property.",
                   /* read */ "fontSize ",
                   /* write */ "");
