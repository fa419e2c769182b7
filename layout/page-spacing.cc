#include "page-spacing.hh"

#include "page-breaking.hh"

#include <algorithm>
#include <limits>

Page_spacing::Page_spacing (double page_height, Page_breaking const *breaker)
  : page_height_ (page_height), breaker_ (breaker)
{
  calc_force ();
}

void
Page_spacing::calc_force ()
{
  double const height = page_height_
                        - breaker_->min_whitespace_at_top_of_page (first_line_)
                        - breaker_->min_whitespace_at_bottom_of_page (last_line_);
  if (rod_height_ + last_line_.bottom_padding_ >= height)
    force_ = -std::numeric_limits<double>::infinity ();
  else
    force_ = (height - rod_height_ - last_line_.bottom_padding_ - spring_len_)
             / std::max (0.1, inverse_spring_k_);
}

void
Page_spacing::resize (double new_height)
{
  page_height_ = new_height;
  calc_force ();
}

void
Page_spacing::append_system (Line_details const &line)
{
  if (rod_height_)
    {
      rod_height_ += line.tallness ();
      spring_len_ += last_line_.spring_length (line);
    }
  else
    {
      rod_height_ += line.full_height ();
      first_line_ = line;
    }
  rod_height_ += account_for_footnotes (line);
  inverse_spring_k_ += line.inverse_hooke_;
  last_line_ = line;
  calc_force ();
}

void
Page_spacing::prepend_system (Line_details const &line)
{
  if (rod_height_)
    spring_len_ += line.spring_length (first_line_);
  else
    last_line_ = line;
  rod_height_ -= first_line_.full_height ();
  rod_height_ += first_line_.tallness ();
  rod_height_ += line.full_height ();
  rod_height_ += account_for_footnotes (line);
  inverse_spring_k_ += line.inverse_hooke_;
  first_line_ = line;
  calc_force ();
}

double
Page_spacing::account_for_footnotes (Line_details const &line)
{
  double in_notes = 0;
  for (double h : line.in_note_heights_)
    in_notes += h;
  double footnotes = 0;
  for (double h : line.footnote_heights_)
    {
      if (!has_footnotes_)
        {
          footnotes += breaker_->footnote_separator_stencil_height ()
                       + breaker_->footnote_padding ()
                       + breaker_->footnote_number_raise ();
          has_footnotes_ = true;
        }
      footnotes += h + breaker_->footnote_padding ();
    }
  if (has_footnotes_)
    footnotes += breaker_->footnote_footer_padding ()
                 - breaker_->footnote_padding ();
  return in_notes + footnotes;
}

void
Page_spacing::clear ()
{
  force_ = rod_height_ = spring_len_ = inverse_spring_k_ = 0;
  has_footnotes_ = false;
}
