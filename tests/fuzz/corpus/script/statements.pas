// undeclared variables, strings, loops, built-ins
s := 'It''s' + #65 + "q";
x := 0; i := 0;
repeat i := i + 1; if odd(i) then continue; x := x + sqrt(i) * 0.5 until i >= 20;
while x > 1 do begin x := x / 3; if x < 2 then break end;
for k := 10 downto 1 do s := s + IntToStr(k mod 3) + copy(s, 2, 1);
v := (x > 0) and not (i = 3) or (5 xor 3 = 6);
ShowMessage(uppercase(trim(s)) + FloatToStr(round(x) + trunc(-2.5) + frac(1.25)));
if MessageDlg('go?', mtConfirmation, [mbOK, mbCancel], 0) = 1 then y := chr(ord('a') + length(s));
z := StrToFloat('2.5') + StrToInt('-3') + abs(-4) + sqr(1.5) + ln(exp(1)) + sin(0) + cos(0) + arctan(1);
