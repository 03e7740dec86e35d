   waitfor "ENTER QUERY"
   transmit "$$S1 $$S2 $$S2^M"
