   waitfor "ENTER QUERY"
   transmit "DISC^M"
   pause 2
   capture off
   hangup
endproc
