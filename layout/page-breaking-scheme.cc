/*
 * Offers the page breaking strategies to Scheme as procedures that take a paper book and return
 * its pages. Each one only picks a breaker class; break_pages does the shared work of unwrapping
 * the book, building the breaker and running its solve. A further strategy needs a class with a
 * constructor from Paper_book * and a solve method.
 */
#include "minimal-page-breaking.hh"
#include "one-line-page-breaking.hh"
#include "one-page-breaking.hh"
#include "optimal-page-breaking.hh"
#include "page-turn-page-breaking.hh"

#include "paper-book.hh"
#include "vora-guile-macros.hh"

namespace
{
// The pages of the paper book PB by a BREAKER that lives for this call.
template <class Breaker>
SCM
break_pages (SCM pb, char const *func)
{
  // FUNC comes from the caller's own __func__, as inside this template that name would be
  // break_pages for every procedure.
  Paper_book *book = vo_smob_arg<Paper_book> (pb, 1, func);
  SCM pages;
  {
    // The inner block destroys the breaker while PB is still held: the call after the block keeps
    // the book from being collected until the destructor has run. The result is declared outside
    // so that it outlives the breaker.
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

VO_DEFINE (vo_page_turn_breaking, "vo:page-turn-breaking", 1, 0, 0, (SCM pb),
           "Optimally break (pages and lines) the @code{Paper_book} object"
           " @var{pb} such that page turns only happen in specified places,"
           " returning its pages.")
{
  return break_pages<Page_turn_page_breaking> (pb, __func__);
}

VO_DEFINE (vo_one_page_breaking, "vo:one-page-breaking", 1, 0, 0, (SCM pb),
           "Put each score on a single page.  The paper-height settings are"
           " modified so each score fits on one page, and the height of the"
           " page matches the height of the full score.")
{
  return break_pages<One_page_breaking> (pb, __func__);
}

VO_DEFINE (vo_one_line_breaking, "vo:one-line-breaking", 1, 0, 0, (SCM pb),
           "Put each score on a single line, and put each line on its own"
           " page.  Modify the paper-width setting so that every page is"
           " wider than the widest line.")
{
  return break_pages<One_line_page_breaking> (pb, __func__);
}

VO_DEFINE (vo_one_line_auto_height_breaking,
           "vo:one-line-auto-height-breaking", 1, 0, 0, (SCM pb),
           "Put each score on a single line, and put each line on its own"
           " page.  Modify the paper-width setting so that every page is"
           " wider than the widest line. Modify the paper-height setting to"
           " fit the height of the tallest line.")
{
  return break_pages<One_line_auto_height_breaking> (pb, __func__);
}
