#include "minimal-page-breaking.hh"
#include "optimal-page-breaking.hh"

#include "paper-book.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_optimal_breaking, "vo:optimal-breaking", 1, 0, 0, (SCM pb),
           "Optimally break (pages and lines) the @code{Paper_book} object"
           " @var{pb} to minimize badness in bother vertical and horizontal"
           " spacing.")
{
  Paper_book *book = vo_smob_arg<Paper_book> (pb, 1, __func__);
  SCM pages;
  {
    Optimal_page_breaking breaker (book);
    pages = breaker.solve ();
  }
  scm_remember_upto_here_1 (pb);
  return pages;
}

VO_DEFINE (vo_minimal_breaking, "vo:minimal-breaking", 1, 0, 0, (SCM pb),
           "Break (pages and lines) the @code{Paper_book} object @var{pb}"
           " without looking for optimal spacing: stack as many lines on a"
           " page before moving to the next one.")
{
  Paper_book *book = vo_smob_arg<Paper_book> (pb, 1, __func__);
  SCM pages;
  {
    Minimal_page_breaking breaker (book);
    pages = breaker.solve ();
  }
  scm_remember_upto_here_1 (pb);
  return pages;
}
