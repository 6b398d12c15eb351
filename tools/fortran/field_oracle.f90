! Reference oracle for the edit descriptor tables: reads one request per line
! from standard input and answers each with one line on standard output.
!
!   W|<descriptor>|<16 hex digits of a double>    write a real
!   J|<descriptor>|<decimal integer>              write an integer
!   R|<descriptor>|<field text>|                  read a real
!   K|<descriptor>|<field text>|                  read an integer
!
! Answers: W and J give |<written text>|; R and K give <iostat>|<result>,
! the result as 16 hex digits of the double (R) or a decimal integer (K).
program field_oracle
  implicit none
  character(len=400) :: line, desc, arg, text
  character(len=200) :: fmt
  integer :: ios, p1, p2, p3, n
  integer(8) :: bits, ival
  real(8) :: x

  do
    read (*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    p1 = index(line, '|')
    p2 = p1 + index(line(p1+1:), '|')
    desc = line(p1+1:p2-1)
    fmt = '(' // trim(desc) // ')'
    select case (line(1:1))
    case ('W')
      arg = line(p2+1:)
      read (arg, '(Z16)') bits
      x = transfer(bits, x)
      n = field_width(desc)
      text = ''
      write (text(1:n), fmt, iostat=ios) x
      write (*, '(A)') '|' // text(1:n) // '|'
    case ('J')
      arg = line(p2+1:)
      read (arg, *) ival
      n = field_width(desc)
      text = ''
      write (text(1:n), fmt, iostat=ios) ival
      write (*, '(A)') '|' // text(1:n) // '|'
    case ('R', 'K')
      p3 = index(line, '|', back=.true.)
      text = line(p2+1:p3-1)
      n = p3 - p2 - 1
      if (line(1:1) == 'R') then
        x = 0
        if (n > 0) then
          read (text(1:n), fmt, iostat=ios) x
        else
          read (text(1:1), fmt, iostat=ios) x
        end if
        bits = transfer(x, bits)
        write (*, '(I0,A,Z16.16)') ios, '|', bits
      else
        ival = 0
        if (n > 0) then
          read (text(1:n), fmt, iostat=ios) ival
        else
          read (text(1:1), fmt, iostat=ios) ival
        end if
        write (*, '(I0,A,I0)') ios, '|', ival
      end if
    end select
  end do

contains

  ! The width of a single descriptor such as 1PE13.5, F6.3 or I4.
  integer function field_width(d)
    character(len=*), intent(in) :: d
    integer :: i, j, k
    i = scan(d, 'IFEA', back=.true.)
    j = i + 1
    k = j
    do while (k <= len_trim(d))
      if (index('0123456789', d(k:k)) == 0) exit
      k = k + 1
    end do
    read (d(j:k-1), *) field_width
  end function field_width

end program field_oracle
