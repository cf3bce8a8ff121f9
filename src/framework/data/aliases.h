#pragma once

#include "framework/data/tables/code_lists.table.h"
#include "framework/data/tables/invoices.table.h"
#include "framework/data/tables/issuing.table.h"
#include "framework/data/tables/ledger.table.h"
#include "framework/data/tables/payments.table.h"
#include "framework/data/tables/settings.table.h"
#include "framework/data/tables/statements.table.h"
#include "framework/data/tables/system.table.h"

/// Every table of the dictionary, as X(row struct, alias, Home). The stored name is the alias in capitals. A line here
/// gives the table its Declaration and its member of Books.
// clang-format off
#define OBRIX_ALIASES(X)                                                    \
    X(ZqLock, zq_lock, Company)        /* logical locks */                  \
    X(Dod, dod, Company)               /* company settings */               \
    X(Dodf, dodf, Company)             /* issuing settings */               \
    X(Dodn, dodn, Company)             /* names and texts */                \
    X(DodXml, dod_xml, Company)        /* headers of tax forms */           \
    X(Udod, udod, Company)             /* reminder texts */                 \
    X(Pokl, pokl, Company)             /* cash desks */                     \
    X(Uctyb, uctyb, Company)           /* bank accounts */                  \
    X(Drufakt, drufakt, Company)       /* invoice types */                  \
    X(Blokypoh, blokypoh, Company)     /* receivable blocks */              \
    X(Dandok, dandok, Company)         /* tax-document kinds */             \
    X(Drudokl, drudokl, Company)       /* kinds of internal documents */    \
    X(Meny, meny, Company)             /* currencies */                     \
    X(Faktvz, faktvz, Company)         /* foreign-language invoice forms */ \
    X(Ccenik, ccenik, Company)         /* price list */                     \
    X(Vstup, vstup, Company)           /* items to be invoiced */           \
    X(Predkb, predkb, Company)         /* bank posting rules */             \
    X(Danej, danej, Company)           /* other tax documents */            \
    X(Str, str, Company)               /* cost centres */                   \
    X(Syucty, syucty, Company)         /* synthetic accounts */             \
    X(Anucty, anucty, Company)         /* analytic accounts */              \
    X(Divize, divize, Company)         /* divisions */                      \
    X(Uzakaz, uzakaz, Company)         /* jobs */                           \
    X(Afm, afm, Company)               /* partners */                       \
    X(Pokladna, pokladna, Company)     /* cash documents */                 \
    X(Platby, platby, Company)         /* bank items */                     \
    X(Faktury, faktury, Company)       /* invoices */                       \
    X(Fakturyr, fakturyr, Company)     /* unsaved customer invoices */      \
    X(Doklfr, doklfr, Company)         /* their posting lines */            \
    X(Fakturyr, fakturyd, Company)     /* unsaved supplier invoices */      \
    X(Doklfr, doklfd, Company)         /* their posting lines */            \
    X(Fakturyr, fakturyn, Company)     /* unsaved imported invoices */      \
    X(Doklfr, doklfn, Company)         /* their posting lines */            \
    X(FaVzory, fa_vzory, Company)      /* invoice templates */              \
    X(DoVzory, do_vzory, Company)      /* their posting lines */            \
    X(Plafa, plafa, Company)           /* pairing log */                    \
    X(Opisy, opisy, Company)           /* copies of issued documents */     \
    X(NastVf, nast_vf, Company)        /* types of issued documents */      \
    X(Zapocty, zapocty, Company)       /* offsets */                        \
    X(Uhradyo, uhradyo, Company)       /* other payments to order */        \
    X(Uhradyk, uhradyk, Company)       /* payment templates */              \
    X(Nastimp, nastimp, Company)       /* imports and exports */            \
    X(Hlaknif, hlaknif, Company)       /* journal of the sub-ledgers */     \
    X(PdpCis, pdp_cis, Company)        /* reverse-charge supply kinds */    \
    X(PdpZaz, pdp_zaz, Company)        /* reverse-charge supplies */        \
    X(PdpZaz, pdp_fr, Company)         /* those of FAKTURYR */              \
    X(PdpZaz, pdp_fn, Company)         /* those of FAKTURYN */              \
    X(PdpZaz, pdp_fd, Company)         /* those of FAKTURYD */              \
    X(Doklad1, doklad1, Company)       /* unfinished typed document */      \
    X(Doklad1, doklad2, Company)       /* unfinished imported document */   \
    X(Doklad1D, doklad1_d, Company)    /* tax documents of DOKLAD1 */       \
    X(Doklad1D, doklad2_d, Company)    /* tax documents of DOKLAD2 */       \
    X(Doklad1, dokladz, Company)       /* unfinished opening balance */     \
    X(Idoklady, idoklady, Company)     /* internal documents */             \
    X(DaneId, dane_id, Company)        /* their tax documents */            \
    X(Kniha, kniha, Company)           /* their lines */                    \
    X(Vykazy, vysl1, Company)          /* income statement A */             \
    X(Vykazy, vysl2, Company)          /* income statement B */             \
    X(Vykazy, rozv1, Company)          /* balance sheet A */                \
    X(Vykazy, rozv2, Company)          /* balance sheet B */                \
    X(Vykazy, cflow1, Company)         /* cash flow A */                    \
    X(Vykazy, cflow2, Company)         /* cash flow B */                    \
    X(Doklad, doklad, Company)         /* lines under correction */         \
    X(Doklad, doklp, Work)             /* those of a cash document */       \
    X(Doklad, doklb, Work)             /* those of a bank item */           \
    X(Doklad, doklf, Work)             /* those of an invoice */            \
    X(OstAkce, ost_akce, Company)      /* outside programs */               \
    X(Prevedene, prevedene, Company)   /* documents of the year transfer */ \
    X(Uzivatel, uzivatel, Common)      /* users */
// clang-format on
