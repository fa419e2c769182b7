#include "minimal-page-breaking.hh"
#include "optimal-page-breaking.hh"

#include "paper-book.hh"
#include "vora-guile-macros.hh"

namespace
{
// The pages of the paper book PB by a BREAKER that lives for this call.
template <class Breaker>
SCM
break_pages (SCM pb, char const *func)
{
  Paper_book *book = vo_smob_arg<Paper_book> (pb, 1, func);
  SCM pages;
  {
    Breaker breaker (book);
    pages = breaker.solve ();
  }
  scm_remember_upto_here_1 (pb);
  return pages;
}
} // namespace

VO_DEFINE (vo_optimal_breaking, "vo:optimal-breaking", 1, 0, 0, (SCM pb),
           "Optimally break (pages and lines) the @code{Paper_book} object"
           " @var{pb} to minimize badness in bother vertical and horizontal"
           " spacing.")
{
  return break_pages<Optimal_page_breaking> (pb, __func__);
}

VO_DEFINE (vo_minimal_breaking, "vo:minimal-breaking", 1, 0, 0, (SCM pb),
           "Break (pages and lines) the @code{Paper_book} object @var{pb}"
           " without looking for optimal spacing: stack as many lines on a"
           " page before moving to the next one.")
{
  return break_pages<Minimal_page_breaking> (pb, __func__);
}
