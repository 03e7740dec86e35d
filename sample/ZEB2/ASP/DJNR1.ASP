; DJNR1.ASP: head of the quote script that updater writes as DJNR.ASP.
; updater copies this file as it stands, then DJNR2.ASP once for every
; three stocks of the stock list, then DJNR3.ASP.
proc main
   set capture file "C:\PCPLUS\PCPLUS.LOG"
   capture on
   dial "DOW JONES"
   waitfor "WHAT SERVICE PLEASE"
   transmit "DJNS^M"
   waitfor "ENTER QUERY"
   transmit "//CQ^M"
